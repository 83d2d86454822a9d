// A race day of the house against a real server, played by the terminal's own operations:
// 16 ticket windows in two groups, each on its own connection and thread, alternating a sale
// (any game, either currency) with the check of a ticket a customer hands back (its own
// tickets once their race is resulted, its archived prizes, other windows' archived tickets)
// and the payment of the ones that pay; 2 supervisors refreshing the race monitor and the
// cash balance of their group; 1 customer display; and the administration system on its own
// connection moving Tabla Dinámica values, withdrawing horses with their refunds, closing each
// race together with its results (winners, refunds, Los Puestos dead heats) and opening the
// next; in the last seconds, while the windows still sell, it archives the day and turns the
// business day, all as the real office would, each in one transaction. The central database
// holds an archive of N tickets in ventas. Lines on stdout:
//
//   day op=sale|check|pay|monitor|balance|display count=N p50_ms=X p99_ms=Y
//   day invariants overrun=0 double_paid=0 half_tickets=0 totals_mismatch=0
//   day office sold_after_close=0 unmarked_winners=0 unrefunded_withdrawn=0 outside_day=0
//
// With --chaos the windows, supervisors and display reach the server through a proxy that
// cuts connections at random, and the server itself is killed (SIGKILL) and started again
// on the same data several times. Every window keeps a journal of what its clerk was told;
// the end compares it with the database and prints one more line:
//
//   chaos kills=K cuts=C told_sold=S stored=S lost=0 phantom=0 half_tickets=0 double_paid=0 told_paid=P paid=P
//
// With --cluster-dir the day runs on the nodes of a Galera cluster made by scripts/cluster:
// the windows, supervisors and display are spread over the nodes, each with the whole list as
// its host list, and the chaos kills one node at a time and brings it back with scripts/cluster
// join while the others carry the day; the windows that were on it must move to the others.
//
// sale: from the play's check to the ticket committed (tickets sold only); check: settings
// reload to verdict; pay: the press (settings reload) to the commit; monitor, balance, display:
// one refresh each, settings included. overrun: tables or money sold beyond a quota.
// double_paid: payments told to a clerk beyond the first of a ticket. half_tickets: stored
// tickets without their code or with keys that do not match it. totals_mismatch: window day
// summaries (per game and currency) that differ from their tickets or from what the clerk was
// told, and day-totals rows of the archive not moved by exactly the archived prizes paid.
// lost: tickets told sold that are not stored as sold; phantom: stored tickets the clerk was
// not told were sold. sold_after_close: tickets of a race beyond those its closing transaction
// counted; unmarked_winners: tickets on a resulted race's winner still in state 0;
// unrefunded_withdrawn: tickets on a withdrawn horse still in state 0; outside_day: tickets
// left in ma_principal of another day than the business day. Details on stderr; the exit status is 1 when any of these is not 0,
// when a payment told does not match the database, or a window did not work again after the
// server came back.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <deque>
#include <fcntl.h>
#include <latch>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "cash/DayTotals.h"
#include "core/Codes.h"
#include "core/Configuracion.h"
#include "core/Esquema.h"
#include "core/Prompter.h"
#include "core/Reloj.h"
#include "core/Sql.h"
#include "display/CustomerBoard.h"
#include "management/CashBalance.h"
#include "management/RaceMonitor.h"
#include "reports/ReportCriteria.h"
#include "sales/PuestosSale.h"
#include "sales/TableSale.h"
#include "sales/TicketIssue.h"
#include "session/Sesion.h"
#include "settlement/TicketCheck.h"
#include "settlement/TicketPayment.h"
#include "support/ProxyTcp.h"

using namespace velmora;
using Tiempo = std::chrono::steady_clock;

namespace {

constexpr int kVentanas = 16;
constexpr int kSupervisores = 2;
constexpr int kCaballos = 14;
constexpr int kDiasArchivo = 60;
constexpr int kLote = 1000000;
constexpr int kBoletosDeFondo = 20000;  // other groups' tickets of the day

QString Usuario(int ventana) { return QStringLiteral("taq%1").arg(ventana + 1, 2, 10, QLatin1Char('0')); }
QString GrupoDe(int ventana) { return ventana < kVentanas / 2 ? QStringLiteral("G1") : QStringLiteral("G2"); }
QString Etiqueta(int moneda) { return moneda == kMonedaLocal ? QStringLiteral("BS") : QStringLiteral("$"); }

double Ms(Tiempo::time_point a, Tiempo::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

double Percentil(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t rango = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size())));
  return v[std::clamp<size_t>(rango, 1, v.size()) - 1];
}

qint64 Centimos(double monto) { return std::llround(monto * 100.0); }

// The code the archive fill gives row `seq`: game digit, MMDD of its day, the sequence number.
QString CodigoArchivado(qint64 seq, const QDate& hoy) {
  const QDate dia = hoy.addDays(-(1 + seq % kDiasArchivo));
  return DigitoJuego(1 + static_cast<int>(seq % 3)) + dia.toString(QStringLiteral("MMdd")) + QString::number(seq);
}

ClaseCobro ClaseDe(const QString& codigo) { return codigo.startsWith(u'3') ? ClaseCobro::Puestos : ClaseCobro::Tablas; }
int JuegoDeCodigo(const QString& codigo) {
  return codigo.startsWith(u'3') ? kLosPuestos : codigo.startsWith(u'2') ? kTablaFija : kTablaDinamica;
}

void Dormir(double ms) { std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long long>(ms * 1000))); }

struct Parametros {
  DatosServidor servidor;  // the server itself
  QString esquema;
  int segundos = 240;
  int segundosCarrera = 15;
  double pensarMs = 30;  // the clerk between two operations
  qint64 archivo = 1000000;
  int archivadosPorVentana = 300;
  int cupoTablas = 0, cupoDinero = 0;
  bool caos = false;
  int caidas = 4;
  double probabilidadCorte = 0.002;
  QString dirServidor, scriptDb;
  // A Galera cluster made by scripts/cluster: the windows are spread over its nodes and, under
  // chaos, one node at a time is killed and joins again while the others carry the day.
  QString dirCluster, scriptCluster;
  QStringList nodos;  // "host:port" of each node, from the cluster's hosts file
  unsigned semilla = 20270107;

  bool EsCluster() const { return !nodos.isEmpty(); }
};

// ---------------------------------------------------------------------------------------------
// The central database of the day.

struct Dia {
  QDate hoy;
  std::vector<std::vector<QString>> archivadosPropios;  // per window: its archived payable tickets
  struct Totales {
    double premios = 0, saldo = 0, porPagar = 0;
  };
  QHash<qulonglong, Totales> totalesAntes;  // ventas_general before the day
  int carreras = 0;
};

QSqlDatabase AbrirAdmin(const DatosServidor& s) {
  // Filling a large archive takes longer than the terminal's own connections wait for an answer.
  const QString nombre = QStringLiteral("dia_bench_admin");
  QSqlDatabase db = QSqlDatabase::contains(nombre) ? QSqlDatabase::database(nombre, false)
                                                    : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), nombre);
  if (db.isOpen()) db.close();
  db.setHostName(s.host);
  db.setPort(s.port);
  db.setUserName(s.user);
  db.setPassword(s.password);
  db.setDatabaseName(s.database);
  db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=10;MYSQL_OPT_READ_TIMEOUT=3600;"
                                      "MYSQL_OPT_WRITE_TIMEOUT=3600;CLIENT_FOUND_ROWS"));
  if (!db.open()) throw ErrorBD(QStringLiteral("cannot connect: ") + db.lastError().text());
  return db;
}

void LlenarArchivo(const QSqlDatabase& db, qint64 desde, qint64 hasta, const QDate& hoy, const QString& taquilla,
                   const QString& grupo, const QString& estados) {
  EjecutarSql(db,
              QStringLiteral(
                  "INSERT INTO ventas (carrera, caballo, monto, tablas, taquilla, grupo, hora, fecha, estatus, "
                  "nu_boleto, cobrado, id_juego, id_moneda, ch) "
                  "SELECT 1 + seq % 12, 1 + seq % 14, 10 * (1 + seq % 5), IF(seq % 3 = 2, 0, 1 + seq % 5), %3, %4, "
                  "'12:00:00', DATE_SUB(?, INTERVAL 1 + seq % %5 DAY), %6, "
                  "CONCAT(ELT(1 + seq % 3, '4', '2', '3'), DATE_FORMAT(DATE_SUB(?, INTERVAL 1 + seq % %5 DAY), "
                  "'%m%d'), seq), 20 * (1 + seq % 5), 1 + seq % 3, 1 + (seq DIV 3) % 2, 'CENTRO' "
                  "FROM seq_%1_to_%2")
                  .arg(desde)
                  .arg(hasta)
                  .arg(taquilla, grupo)
                  .arg(kDiasArchivo)
                  .arg(estados),
              {hoy, hoy});
}

Dia CrearDia(const QSqlDatabase& admin, const Parametros& par) {
  Dia d;
  d.hoy = QDate::currentDate();
  const QString base = par.servidor.database;
  EjecutarSql(admin, QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(base));
  EjecutarSql(admin, QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(base));
  EjecutarSql(admin, QStringLiteral("USE `%1`").arg(base));
  EjecutarScript(admin, par.esquema);
  ActualizarEsquema(admin);

  // Tabla Dinámica takes its quota from the group's quota row, Tabla Fija and Los Puestos from
  // the horse row; the keys of today's tickets are verified at every check.
  EjecutarSql(admin,
              QStringLiteral("INSERT INTO configuracion (fecha, carrera, modificar, cab_max, apuesta_max_td, "
                             "apuesta_max_tf, cupo_td_opcion, cupo_tf_opcion, min_vbs, max_vdls, multimoneda, "
                             "dolar_activado, dias, cobroespecial, empresa, rif, impresion_datos, version, venta_pt, "
                             "cupo_pt, opcioncupopt, mostrartf, mostrar_pt, pantalla_tf, por_tablafija) "
                             "VALUES (?, 1, 1, ?, 50, 50, 1, 0, 1, 100000, 1, 1, ?, 1, 'HIPICA VELMORA C.A.', "
                             "'J-12345678-9', 1, ?, 1, 100000, 0, 1, 1, 1, 10)"),
              {d.hoy, kCaballos, kDiasArchivo + 5, kVersionPrograma});
  EjecutarSql(admin, QStringLiteral("INSERT INTO monedas (id_moneda, moneda) VALUES (1, 'BS'), (2, '$')"));
  // The bench's own record of what each race's closing transaction saw.
  EjecutarSql(admin, QStringLiteral("CREATE TABLE bench_cierre (carrera INT PRIMARY KEY, boletos INT NOT NULL) "
                                    "ENGINE=InnoDB"));
  for (int g = 1; g <= 9; ++g)
    EjecutarSql(admin,
                QStringLiteral("INSERT INTO grupos (grupo, ch, ticket_cobro, mostrar_tf, mostrar_pt, Mostrar_td) "
                               "VALUES (?, ?, 1, 1, 1, 1)"),
                {QStringLiteral("G%1").arg(g), QStringLiteral("CENTRO G%1").arg(g)});

  // Enough races for the day, each with its horses; a few Los Puestos codes.
  d.carreras = par.segundos / std::max(1, par.segundosCarrera) + 3;
  const QStringList codigos{QStringLiteral("0,25"), QStringLiteral("-3"), QStringLiteral("33"), QStringLiteral("1120")};
  for (int carrera = 1; carrera <= d.carreras; ++carrera)
    for (int n = 1; n <= kCaballos; ++n)
      EjecutarSql(admin,
                  QStringLiteral("INSERT INTO carreras (fecha, carrera, nu_caballo, caballo, valor_td, valor_td2, "
                                 "valor_tf, valor_tf2, apuesta_max_td, apuesta_max_td2, apuesta_max_tf, "
                                 "apuesta_max_tf2, apuesta_max_pt, apuesta_max_pt2, puesto, puesto2) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1000, 1000, ?, ?, ?, ?, ?, ?)"),
                  {d.hoy, carrera, n, QStringLiteral("CABALLO %1-%2").arg(carrera).arg(n), 10 * n, n, 20 * n, 2 * n,
                   par.cupoTablas, par.cupoTablas, par.cupoDinero, par.cupoDinero, codigos[n % codigos.size()],
                   codigos[(n + 1) % codigos.size()]});
  QStringList cabs, cupos;
  for (int i = 1; i <= 18; ++i) {
    cabs << QStringLiteral("cab%1").arg(i);
    cupos << QString::number(par.cupoTablas);
  }
  for (const QString& g : {QStringLiteral("G1"), QStringLiteral("G2")})
    for (int moneda = 1; moneda <= 2; ++moneda)
      EjecutarSql(admin,
                  QStringLiteral("INSERT INTO venta_cupo_td (ch, id_moneda, %1) VALUES (?, ?, %2)")
                      .arg(cabs.join(u','), cupos.join(u',')),
                  {g, moneda});
  EjecutarSql(admin,
              QStringLiteral("INSERT INTO ma_principal (carrera, caballo, monto, tablas, taquilla, grupo, hora, fecha, "
                             "nu_boleto, id_juego, id_moneda, llave1, llave2, llave3) "
                             "SELECT 1 + seq % 10, 1 + seq % %1, 10, 1 + seq % 3, 'otra', CONCAT('G', 3 + seq % 7), "
                             "'10:00:00', ?, CONCAT('B', seq), 1 + seq % 2, 1 + (seq DIV 2) % 2, 'k', 'k', 'k' "
                             "FROM seq_1_to_%2")
                  .arg(kCaballos)
                  .arg(kBoletosDeFondo),
              {d.hoy});

  // The archive: other windows' tickets of the last 60 days in every state a processed day
  // leaves, then each of our windows' prizes and refunds still to pay.
  const auto t0 = Tiempo::now();
  for (qint64 desde = 1; desde <= par.archivo; desde += kLote)
    LlenarArchivo(admin, desde, std::min(par.archivo, desde + kLote - 1), d.hoy,
                  QStringLiteral("CONCAT('arc', LPAD(1 + seq % 40, 2, '0'))"), QStringLiteral("CONCAT('G', 1 + seq % 9)"),
                  QStringLiteral("ELT(1 + seq % 10, 0, 0, 0, 0, 0, 0, 1, 2, 4, 3)"));
  const qint64 propios = qint64(kVentanas) * par.archivadosPorVentana;
  if (propios > 0)
    LlenarArchivo(admin, par.archivo + 1, par.archivo + propios, d.hoy,
                  QStringLiteral("CONCAT('taq', LPAD(1 + seq % %1, 2, '0'))").arg(kVentanas),
                  QStringLiteral("IF(seq % %1 < %2, 'G1', 'G2')").arg(kVentanas).arg(kVentanas / 2),
                  QStringLiteral("IF(seq % 3 = 2, ELT(1 + (seq DIV 3) % 3, 1, 4, 5), ELT(1 + (seq DIV 3) % 2, 1, 4))"));
  EjecutarSql(admin, QStringLiteral("INSERT INTO ventas_general (fecha, grupo, id_juego, id_moneda, venta, premios, saldo, "
                                    "monto_porpagar) SELECT fecha, grupo, id_juego, id_moneda, SUM(monto), 0, SUM(monto), "
                                    "SUM(IF(estatus IN (1, 4, 5), cobrado, 0)) FROM ventas GROUP BY fecha, grupo, "
                                    "id_juego, id_moneda"));
  std::fprintf(stderr, "  archive: %lld tickets in ventas (%lld of them our windows' prizes) filled in %.1f s\n",
               static_cast<long long>(par.archivo + propios), static_cast<long long>(propios),
               Ms(t0, Tiempo::now()) / 1000);

  d.archivadosPropios.resize(kVentanas);
  {
    QSqlQuery q(admin);
    if (!q.exec(QStringLiteral("SELECT taquilla, nu_boleto FROM ventas WHERE taquilla LIKE 'taq%' ORDER BY numero")))
      throw ErrorBD(q.lastError().text());
    while (q.next()) {
      const int v = q.value(0).toString().mid(3).toInt() - 1;
      if (v >= 0 && v < kVentanas) d.archivadosPropios[size_t(v)].push_back(q.value(1).toString());
    }
    if (!q.exec(QStringLiteral("SELECT id, premios, saldo, monto_porpagar FROM ventas_general")))
      throw ErrorBD(q.lastError().text());
    while (q.next())
      d.totalesAntes[q.value(0).toULongLong()] = {q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble()};
  }
  return d;
}

// ---------------------------------------------------------------------------------------------
// What runs during the day.

struct Comun {
  DatosServidor terminal;  // where the terminal's windows connect (the proxies under chaos)
  Dia dia;
  qint64 archivo = 0;
  double pensarMs = 0;
  Tiempo::time_point inicio;
  std::atomic<bool> fin{false};
  std::atomic<bool> soloVenta{false};  // the office turns the day: the windows only sell
  std::atomic<bool> abandonar{false};  // the server did not come back: stop waiting for it

  double Segundos() const { return std::chrono::duration<double>(Tiempo::now() - inicio).count(); }

  // A cluster's servers as the terminal's host list, starting at node n mod N: the windows
  // spread over the nodes and each moves on to the next when its own dies.
  DatosServidor TerminalPara(int n) const {
    DatosServidor d = terminal;
    QStringList lista = terminal.host.split(u',', Qt::SkipEmptyParts);
    if (lista.size() > 1) {
      std::rotate(lista.begin(), lista.begin() + n % lista.size(), lista.end());
      d.host = lista.join(u',');
    }
    return d;
  }
};

// The clerk's answers: every box acknowledged, every "verify again?" answered yes.
class Mostrador : public Prompter {
 public:
  Respuesta Mostrar(const QString&, const QString&, Icono, Botones botones) override {
    ++avisos;
    return botones == Botones::SiNo ? Respuesta::Si : Respuesta::Aceptar;
  }
  std::optional<QString> Pedir(const QString&, const QString&) override { return std::nullopt; }
  int avisos = 0;
};

// What a clerk was told.
struct Asiento {
  enum Tipo { Vendido, NoVendido, Pagado, NoPagado } tipo;
  QString codigo;  // empty for a play refused or failed before its ticket had a code
  int juego = 0, moneda = 1;
  double monto = 0;  // the ticket's amount, or the amount paid
  bool archivado = false;
};

struct ResultadoTaquilla {
  std::vector<Asiento> diario;
  std::vector<double> msVenta, msRevision, msPago;
  std::vector<double> exitos;  // seconds into the day of each operation that worked
  QMap<QString, int> rechazos, pagosRechazados;
  int fallasVenta = 0, fallasRevision = 0, fallasPago = 0;
  int inciertas = 0, inciertasGuardadas = 0, pagosInciertos = 0, pagosInciertosHechos = 0;
  int sinResolver = 0;
  int alteraciones = 0;  // a check found its own ticket's keys altered
  int reclamosPagados = 0;  // paid tickets handed back again, refused as paid
  int sinPago = 0;
  QString primeraFalla;
};

// One ticket window: the operations of Form_Venta_TD and Frame_CobroBoleto with the
// window's own reconnection and its answers to a lost COMMIT answer.
class Taquilla {
 public:
  Taquilla(Comun& c, int indice, ResultadoTaquilla& out)
      : c_(c),
        out_(out),
        central_(c.TerminalPara(indice), mostrador_, QStringLiteral("dia_taquilla_%1").arg(indice)),
        azar_(7919u * static_cast<unsigned>(indice + 1)) {
    sesion_.usuario = Usuario(indice);
    sesion_.grupo = GrupoDe(indice);
    sesion_.ch = QStringLiteral("CENTRO ") + sesion_.grupo;
    sesion_.nombre = QStringLiteral("TAQUILLA %1").arg(indice + 1);
    sesion_.ticket_cobro = 1;
    sesion_.mostrar_td = sesion_.mostrar_tf = sesion_.mostrar_pt = 1;
    for (const QString& codigo : c.dia.archivadosPropios[size_t(indice)]) archivados_.push_back({codigo, 0, false, 0});
    std::shuffle(archivados_.begin(), archivados_.end(), azar_);
  }

  void Correr(std::latch& salida) {
    central_.Reabrir();
    salida.arrive_and_wait();
    while (!c_.fin) {
      Pausa(Vender());
      if (c_.fin) break;
      if (!c_.soloVenta) Pausa(RevisarYPagar());
    }
  }

 private:
  struct Presentado {
    QString codigo;
    int carrera = 0;  // its race (0: archived, ready at once)
    bool pagado = false;  // the customer hands back a ticket already paid
    int vueltas = 0;
  };

  void Pausa(bool bien) {
    std::uniform_real_distribution<double> pensar(0.5 * c_.pensarMs, 1.5 * c_.pensarMs);
    // A box about a failure keeps the clerk a moment longer.
    Dormir(pensar(azar_) + (bien ? 0 : 200));
  }

  void Exito() { out_.exitos.push_back(c_.Segundos()); }

  void Falla(int& cuenta, const ErrorBD& e) {
    ++cuenta;
    if (out_.primeraFalla.isEmpty()) out_.primeraFalla = e.Texto();
  }

  void Anotar(Asiento::Tipo tipo, const QString& codigo = QString(), int juego = 0, int moneda = 1, double monto = 0,
              bool archivado = false) {
    out_.diario.push_back({tipo, codigo, juego, moneda, monto, archivado});
  }

  // A sale as the window runs it. Returns false when the clerk saw a failure.
  bool Vender() {
    std::uniform_int_distribution<int> juegos(1, 3), monedas(1, 2), tablas(1, 3), dinero(10, 30);
    const int juego = juegos(azar_), moneda = monedas(azar_), caballo = 1 + favoritos_(azar_);
    std::variant<Rechazo, VentaHecha, VentaIncierta> r;
    double ms = 0;
    try {
      // The window's race-state poll: the race box shows the race on sale.
      const Configuracion k = central_.CargarConfiguracion();
      carrera_ = k.carrera;
      const auto t0 = Tiempo::now();
      if (juego == kLosPuestos) {
        VentaPuestos venta(central_.Db(), sesion_, reloj_);
        const EntradaPuestos e{QString::number(k.carrera), QString::number(caballo), QString::number(dinero(azar_)),
                               kLosPuestos, moneda, Etiqueta(moneda)};
        auto revision = venta.Revisar(e, k, cupo_);
        if (const auto* p = std::get_if<PropuestaPuestos>(&revision))
          r = venta.Confirmar(*p, cupo_);
        else
          r = std::get<Rechazo>(revision);
      } else {
        VentaTabla venta(central_.Db(), sesion_, reloj_);
        const EntradaTabla e{QString::number(k.carrera), QString::number(caballo), QString::number(tablas(azar_)),
                             juego, moneda, Etiqueta(moneda)};
        auto revision = venta.Revisar(e, k, cupo_);
        if (const auto* p = std::get_if<PropuestaTabla>(&revision))
          r = venta.Confirmar(*p, cupo_);
        else
          r = std::get<Rechazo>(revision);
      }
      ms = Ms(t0, Tiempo::now());
    } catch (const ErrorBD& e) {
      // Nothing reached a COMMIT: the window reconnects and says the play was not made.
      Falla(out_.fallasVenta, e);
      central_.Conectar();
      Anotar(Asiento::NoVendido);
      return false;
    }
    if (const auto* rechazo = std::get_if<Rechazo>(&r)) {
      // Grouped by their words, without the figures some of them carry.
      ++out_.rechazos[rechazo->mensaje.texto.section(u':', 0, 0).section(u',', 0, 0).trimmed()];
      Anotar(Asiento::NoVendido);
      return true;
    }
    if (const auto* hecha = std::get_if<VentaHecha>(&r)) {
      out_.msVenta.push_back(ms);
      Vendida(*hecha);
      return true;
    }
    ++out_.inciertas;
    return ResolverVenta(std::get<VentaIncierta>(r));
  }

  void Vendida(const VentaHecha& v) {
    Anotar(Asiento::Vendido, v.boleto.nuBoleto, v.jugada.juego, v.jugada.moneda, v.jugada.monto);
    Exito();
    propios_.push_back({v.boleto.nuBoleto, v.jugada.carrera, false, 0});
  }

  // The COMMIT's answer was lost: the window asks the database until it can tell.
  bool ResolverVenta(const VentaIncierta& incierta) {
    const VentaHecha& v = incierta.venta;
    for (;;) {
      std::optional<bool> guardado;
      if (central_.Reabrir()) {
        try {
          guardado = BoletoQuedoGuardado(central_.Db(), v.jugada, v.boleto);
        } catch (const ErrorBD&) {
        }
      }
      if (guardado) {
        if (*guardado) {
          ++out_.inciertasGuardadas;
          Vendida(v);
        } else {
          Anotar(Asiento::NoVendido, v.boleto.nuBoleto, v.jugada.juego, v.jugada.moneda, v.jugada.monto);
        }
        return false;
      }
      if (c_.abandonar) {
        ++out_.sinResolver;
        return false;
      }
      Dormir(300);  // the clerk answers "verify again"
    }
  }

  // The next ticket a customer hands back: one of the window's own once its race is resulted,
  // else one of its archived prizes or, as often, another window's archived ticket.
  Presentado Siguiente() {
    if (!propios_.empty() && propios_.front().carrera < carrera_) {
      Presentado p = propios_.front();
      propios_.pop_front();
      return p;
    }
    std::uniform_int_distribution<int> mitad(0, 1);
    if (!archivados_.empty() && mitad(azar_) == 0) {
      Presentado p = archivados_.front();
      archivados_.pop_front();
      return p;
    }
    std::uniform_int_distribution<qint64> seq(1, c_.archivo);
    return {CodigoArchivado(seq(azar_), c_.dia.hoy), -1, false, 0};
  }

  // Hands a ticket back to be presented again later (the customer returns after a failure).
  void Devolver(Presentado p) {
    if (p.carrera < 0 || ++p.vueltas > 5) return;
    (p.carrera == 0 ? archivados_ : propios_).push_back(p);
  }

  bool RevisarYPagar() {
    const Presentado b = Siguiente();
    const ClaseCobro clase = ClaseDe(b.codigo);
    VentanaCobro ventana;
    Verificacion v;
    try {
      const auto t0 = Tiempo::now();
      const Configuracion k = central_.CargarConfiguracion();
      carrera_ = k.carrera;
      v = RevisionBoleto(central_.Db(), sesion_).Verificar(clase, b.codigo, k, ventana);
      out_.msRevision.push_back(Ms(t0, Tiempo::now()));
      Exito();
    } catch (const ErrorBD& e) {
      // No verdict and no pay button; the next check reconnects.
      Falla(out_.fallasRevision, e);
      Devolver(b);
      return false;
    }
    if (v.alteracion) {
      if (b.carrera >= 0) ++out_.alteraciones;
      return true;
    }
    if (!v.pagable) {
      if (b.pagado) ++out_.reclamosPagados;
      return true;
    }

    const int juego = JuegoDeCodigo(b.codigo);
    const SolicitudPago s{clase, b.codigo, ventana, v.cobrado, juego == kLosPuestos ? kTablaDinamica : juego};
    const bool archivado = ventana.boleto_en_ventas == 1;
    ResultadoPago r;
    double ms = 0;
    try {
      const auto t0 = Tiempo::now();
      const Configuracion k = central_.CargarConfiguracion();
      r = PagoBoleto(central_.Db(), sesion_).Pagar(s, k);
      ms = Ms(t0, Tiempo::now());
    } catch (const ErrorBD& e) {
      Falla(out_.fallasPago, e);
      Anotar(Asiento::NoPagado, b.codigo);
      Devolver(b);
      return false;
    }
    if (const auto* hecho = std::get_if<PagoHecho>(&r)) {
      out_.msPago.push_back(ms);
      Pagado(b, *hecho, archivado);
      return true;
    }
    if (const auto* rechazo = std::get_if<PagoRechazado>(&r)) {
      ++out_.pagosRechazados[rechazo->aviso.texto.section(u':', 1, 1).trimmed()];
      Anotar(Asiento::NoPagado, b.codigo);
      return true;
    }
    if (std::holds_alternative<SinPago>(r)) {
      ++out_.sinPago;
      return true;
    }
    ++out_.pagosInciertos;
    return ResolverPago(b, std::get<PagoIncierto>(r), archivado);
  }

  void Pagado(const Presentado& b, const PagoHecho& p, bool archivado) {
    Anotar(Asiento::Pagado, p.nuBoleto, p.juego, p.moneda, p.cobrado, archivado);
    Exito();
    // Now and then the customer tries the paid ticket again.
    std::uniform_int_distribution<int> vez(1, 10);
    if (vez(azar_) == 1) (b.carrera == 0 ? archivados_ : propios_).push_back({b.codigo, b.carrera, true, b.vueltas});
  }

  bool ResolverPago(const Presentado& b, const PagoIncierto& incierto, bool archivado) {
    for (;;) {
      std::optional<bool> hecho;
      if (central_.Reabrir()) {
        try {
          hecho = PagoBoleto(central_.Db(), sesion_).PagoQuedoHecho(incierto.pago);
        } catch (const ErrorBD&) {
        }
      }
      if (hecho) {
        if (*hecho) {
          ++out_.pagosInciertosHechos;
          Pagado(b, incierto.pago, archivado);
        } else {
          Anotar(Asiento::NoPagado, b.codigo);
          Devolver(b);
        }
        return false;
      }
      if (c_.abandonar) {
        ++out_.sinResolver;
        return false;
      }
      Dormir(300);
    }
  }

  Comun& c_;
  ResultadoTaquilla& out_;
  Mostrador mostrador_;
  ConexionCentral central_;
  Sesion sesion_;
  Reloj reloj_;
  CupoCaballo cupo_{};
  std::mt19937 azar_;
  // The favourites draw the most plays: horse 1 fourteen times as many as horse 14, so the
  // first horses fill their quotas during the race and the last ones never do.
  std::discrete_distribution<int> favoritos_ = [] {
    std::vector<double> pesos;
    for (int n = 1; n <= kCaballos; ++n) pesos.push_back(kCaballos + 1 - n);
    return std::discrete_distribution<int>(pesos.begin(), pesos.end());
  }();
  int carrera_ = 1;
  std::deque<Presentado> propios_, archivados_;
};

void CorrerTaquilla(Comun& c, int indice, std::latch& salida, ResultadoTaquilla& out) {
  {
    Taquilla t(c, indice, out);
    t.Correr(salida);
  }
  CerrarConexion(QStringLiteral("dia_taquilla_%1").arg(indice));
}

struct ResultadoConsola {
  std::vector<double> msMonitor, msCuadre, msPantalla;
  int fallas = 0;
};

// A supervisor's console: the race monitor and the cash balance of the group, refreshed in turn.
void CorrerSupervisor(Comun& c, int indice, std::latch& salida, ResultadoConsola& out) {
  const QString nombre = QStringLiteral("dia_supervisor_%1").arg(indice);
  {
    Mostrador mostrador;
    ConexionCentral central(c.TerminalPara(indice + 1), mostrador, nombre);
    central.Reabrir();
    const QString grupo = QStringLiteral("G%1").arg(indice + 1);
    salida.arrive_and_wait();
    for (int n = 0; !c.fin; ++n) {
      const int juego = 1 + n % 3, moneda = 1 + (n / 3) % 2;
      try {
        const auto t0 = Tiempo::now();
        const Configuracion k = central.CargarConfiguracion();
        VentasPorCaballo(central.Db(), {k.fecha, QString::number(k.carrera), grupo, kTodos, juego, moneda, Etiqueta(moneda)});
        out.msMonitor.push_back(Ms(t0, Tiempo::now()));
      } catch (const ErrorBD&) {
        ++out.fallas;  // a tick's failure is left to the next tick
      }
      Dormir(250);
      try {
        const auto t0 = Tiempo::now();
        const Configuracion k = central.CargarConfiguracion();
        CalcularCuadreCaja(central.Db(), {k.fecha, grupo, kTodas, kTodas, juego, moneda, false, k.fecha});
        out.msCuadre.push_back(Ms(t0, Tiempo::now()));
      } catch (const ErrorBD&) {
        ++out.fallas;
      }
      Dormir(250);
    }
  }
  CerrarConexion(nombre);
}

// The customer display of group G1, alternating its currency.
void CorrerPantalla(Comun& c, std::latch& salida, ResultadoConsola& out) {
  const QString nombre = QStringLiteral("dia_pantalla");
  {
    Mostrador mostrador;
    ConexionCentral central(c.TerminalPara(2), mostrador, nombre);
    central.Reabrir();
    Sesion sesion;
    sesion.usuario = QStringLiteral("visor01");
    sesion.grupo = QStringLiteral("G1");
    sesion.mostrar_td = sesion.mostrar_tf = sesion.mostrar_pt = 1;
    salida.arrive_and_wait();
    for (int n = 0; !c.fin; ++n) {
      try {
        const auto t0 = Tiempo::now();
        const Configuracion k = ConfiguracionSinAvisos(central);
        LeerTablero(central.Db(), k, sesion, 1 + n % 2);
        out.msPantalla.push_back(Ms(t0, Tiempo::now()));
      } catch (const ErrorBD&) {
        ++out.fallas;
      }
      Dormir(500);
    }
  }
  CerrarConexion(nombre);
}

struct ResultadoAdministracion {
  int carrerasCerradas = 0, retiros = 0, empates = 0, cambiosDeValor = 0, reintentos = 0;
  bool diaCambiado = false;
};

// The office writes the quota rows first (what a cluster needs); without them, on one server,
// only the sale's locking reads keep it ordered against the sales.
bool gOficinaConCupos = true;

// The office's transactions each begin with the rows of every quota of the horses they change
// (what each sale of them writes first), so that on a cluster they conflict at certification
// with a sale of those horses on another node; then the settings and horse rows, which a sale
// reads with locks; only then the tickets, which by then hold every sale ordered before.
void TocarCupos(const QSqlDatabase& db, const QDate& dia, int carrera = 0, int caballo = 0) {
  if (!gOficinaConCupos) return;
  EjecutarSql(db,
              QStringLiteral("INSERT INTO cupo_venta (fecha, id_carrera, grupo, id_juego, id_moneda, oficina) "
                             "SELECT h.fecha, h.id_carrera, g.grupo, j.seq, m.seq, 1 FROM carreras h JOIN grupos g "
                             "JOIN seq_1_to_3 j JOIN seq_1_to_2 m WHERE h.fecha = ? AND (? = 0 OR h.carrera = ?) AND "
                             "(? = 0 OR h.nu_caballo = ?) ON DUPLICATE KEY UPDATE oficina = oficina + 1"),
              {dia, carrera, carrera, caballo, caballo});
}

// The business day archived and turned in one transaction: the day moves first, so that no
// sale of it can land after the copy; then the tickets go to ventas and their totals to
// ventas_general, and leave ma_principal.
void ArchivarYCambiarDia(const QSqlDatabase& db, const QDate& dia) {
  Transaccion t(db);
  TocarCupos(db, dia);
  EjecutarSql(db, QStringLiteral("UPDATE configuracion SET fecha = ?, modificar = 0, venta_pt = 0"), {dia.addDays(1)});
  EjecutarSql(db,
              QStringLiteral("INSERT INTO ventas (carrera, caballo, monto, tablas, puesto, taquilla, grupo, hora, fecha, "
                             "estatus, nu_boleto, cobrado, fecha_cobro, id_juego, id_moneda, llave1, llave2, llave3, "
                             "llave4, ch) SELECT m.carrera, m.caballo, m.monto, m.tablas, m.puesto, m.taquilla, m.grupo, "
                             "m.hora, m.fecha, m.estatus, m.nu_boleto, m.cobrado, m.fecha_cobro, m.id_juego, "
                             "m.id_moneda, m.llave1, m.llave2, m.llave3, m.llave4, COALESCE(g.ch, '') FROM ma_principal m "
                             "LEFT JOIN grupos g ON g.grupo = m.grupo WHERE m.fecha = ? ORDER BY m.numero"),
              {dia});
  EjecutarSql(db,
              QStringLiteral("INSERT INTO ventas_general (fecha, grupo, id_juego, id_moneda, venta, premios, saldo, "
                             "monto_porpagar) SELECT fecha, grupo, id_juego, id_moneda, SUM(monto), "
                             "SUM(IF(estatus IN (2, 3), cobrado, 0)), SUM(monto) - SUM(IF(estatus IN (2, 3), cobrado, 0)), "
                             "SUM(IF(estatus IN (1, 4, 5), cobrado, 0)) FROM ma_principal WHERE fecha = ? "
                             "GROUP BY fecha, grupo, id_juego, id_moneda"),
              {dia});
  EjecutarSql(db, QStringLiteral("DELETE FROM ma_principal WHERE fecha = ?"), {dia});
  t.Confirmar();
}

// The administration system: its own connection to the server itself (it is not the terminal).
// Every step is retried until the server takes it, so a killed server only delays the day.
void CorrerAdministracion(Comun& c, const Parametros& par, std::latch& salida, ResultadoAdministracion& out) {
  const QString nombre = QStringLiteral("dia_administracion");
  const DatosServidor& s = par.servidor;
  // On a cluster it writes through whichever node answers, the one it used first.
  QList<QPair<QString, int>> servidores{{s.host, s.port}};
  for (const QString& nodo : par.nodos) servidores.append({nodo.section(u':', 0, 0), nodo.section(u':', 1, 1).toInt()});
  auto abrir = [&] {
    for (const auto& [host, port] : servidores) {
      QString error;
      if (AbrirConexion(nombre, host, port, s.database, s.user, s.password, &error)) return true;
    }
    return false;
  };
  abrir();
  // A step is one transaction: run again whole when the server refuses it (a certification
  // conflict with a sale included).
  auto paso = [&](const std::function<void(const QSqlDatabase&)>& f) {
    for (;;) {
      try {
        f(QSqlDatabase::database(nombre, false));
        return;
      } catch (const ErrorBD&) {
        ++out.reintentos;
        if (c.abandonar) return;
        Dormir(200);
        abrir();
      }
    }
  };
  const QDate hoy = c.dia.hoy;
  // The races end when the day's last seconds begin (the main thread says when).
  auto diaTerminado = [&] { return c.fin || c.soloVenta; };
  std::mt19937 azar(par.semilla);
  std::uniform_int_distribution<int> caballo(1, kCaballos), paso10(-2, 2), premio(20, 60), moneda(0, 1);
  salida.arrive_and_wait();
  for (int carrera = 1; !diaTerminado() && carrera < c.dia.carreras; ++carrera) {
    const double cierre = c.Segundos() + par.segundosCarrera;
    const double mitad = c.Segundos() + par.segundosCarrera / 2.0;
    QSet<int> retirados;
    bool retiroHecho = false;
    while (!diaTerminado() && c.Segundos() < cierre) {
      Dormir(std::min(1000.0, 1000 * (cierre - c.Segundos())));
      if (diaTerminado()) break;
      // Tabla Dinámica moves with the money on the horse.
      const int h = caballo(azar), delta = paso10(azar);
      paso([&](const QSqlDatabase& db) {
        Transaccion t(db);
        TocarCupos(db, hoy, carrera, h);
        EjecutarSql(db,
                    QStringLiteral("UPDATE carreras SET valor_td = GREATEST(1, valor_td + ?), valor_td2 = "
                                   "GREATEST(1, valor_td2 + ?) WHERE fecha = ? AND carrera = ? AND nu_caballo = ?"),
                    {delta, delta, hoy, carrera, h});
        t.Confirmar();
      });
      ++out.cambiosDeValor;
      if (!retiroHecho && c.Segundos() >= mitad) {
        retiroHecho = true;
        if (moneda(azar) == 0) {
          // The withdrawal and its refunds: every ticket on the horse gets its stake back.
          const int r = caballo(azar);
          retirados.insert(r);
          paso([&](const QSqlDatabase& db) {
            Transaccion t(db);
            TocarCupos(db, hoy, carrera, r);
            EjecutarSql(db,
                        QStringLiteral("UPDATE carreras SET retirado = 1, retirado2 = 1, retirado_tf = 1, "
                                       "retirado_tf2 = 1, retirado_pt = 1, retirado_pt2 = 1 WHERE fecha = ? AND "
                                       "carrera = ? AND nu_caballo = ?"),
                        {hoy, carrera, r});
            EjecutarSql(db,
                        QStringLiteral("UPDATE ma_principal SET estatus = 4, cobrado = monto WHERE fecha = ? AND "
                                       "carrera = ? AND caballo = ? AND estatus = 0"),
                        {hoy, carrera, r});
            t.Confirmar();
          });
          ++out.retiros;
        }
      }
    }
    if (diaTerminado()) break;
    int ganador = caballo(azar);
    while (retirados.contains(ganador)) ganador = caballo(azar);
    int empate = 0;
    if (carrera % 3 == 0) {
      empate = caballo(azar);
      while (empate == ganador || retirados.contains(empate)) empate = caballo(azar);
      ++out.empates;
    }
    const int porTabla = premio(azar);
    // The race closed and resulted in one transaction: closed first, so that every ticket the
    // statements below can miss is a ticket no sale can write any more.
    paso([&](const QSqlDatabase& db) {
      Transaccion t(db);
      TocarCupos(db, hoy, carrera);
      EjecutarSql(db, QStringLiteral("UPDATE configuracion SET modificar = 0, venta_pt = 0"));
      EjecutarSql(db,
                  QStringLiteral("REPLACE INTO bench_cierre (carrera, boletos) SELECT ?, COUNT(*) FROM ma_principal "
                                 "WHERE fecha = ? AND carrera = ?"),
                  {carrera, hoy, carrera});
      EjecutarSql(db,
                  QStringLiteral("UPDATE ma_principal m JOIN carreras c ON c.fecha = m.fecha AND c.carrera = m.carrera "
                                 "AND c.nu_caballo = m.caballo SET m.estatus = 4, m.cobrado = m.monto "
                                 "WHERE m.fecha = ? AND m.carrera = ? AND m.estatus = 0 AND (c.retirado = 1 OR "
                                 "c.retirado2 = 1 OR c.retirado_tf = 1 OR c.retirado_tf2 = 1 OR c.retirado_pt = 1 OR "
                                 "c.retirado_pt2 = 1)"),
                  {hoy, carrera});
      EjecutarSql(db,
                  QStringLiteral("UPDATE ma_principal SET estatus = 1, cobrado = IF(id_juego = 3, monto * 2, ? * tablas) "
                                 "WHERE fecha = ? AND carrera = ? AND caballo = ? AND estatus = 0"),
                  {porTabla, hoy, carrera, ganador});
      if (empate)
        EjecutarSql(db,
                    QStringLiteral("UPDATE ma_principal SET estatus = 5, cobrado = monto WHERE fecha = ? AND carrera = ? "
                                   "AND caballo = ? AND id_juego = 3 AND estatus IN (0, 1)"),
                    {hoy, carrera, empate});
      EjecutarSql(db, QStringLiteral("UPDATE carreras SET win = ?, win_ganadores = 1 WHERE fecha = ? AND carrera = ?"),
                  {ganador, hoy, carrera});
      t.Confirmar();
    });
    ++out.carrerasCerradas;
    Dormir(300);  // between two races
    paso([&](const QSqlDatabase& db) {
      EjecutarSql(db, QStringLiteral("UPDATE configuracion SET carrera = ?, modificar = 1, venta_pt = 1"), {carrera + 1});
    });
  }
  // The last seconds: the windows only sell (a customer's check waits for the next day) while
  // the office archives the day and turns it under them.
  if (!c.fin) {
    Dormir(500);
    paso([&](const QSqlDatabase& db) { ArchivarYCambiarDia(db, hoy); });
    out.diaCambiado = true;
  }
  CerrarConexion(nombre);
}

// ---------------------------------------------------------------------------------------------
// The server killed and started again (chaos).

qint64 PidServidor(const QString& dir) {
  QFile f(dir + QStringLiteral("/mysqld.pid"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  return QString::fromLatin1(f.readAll()).trimmed().toLongLong();
}

int PuertoServidor(const QString& dir) {
  QFile f(dir + QStringLiteral("/port"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  return QString::fromLatin1(f.readAll()).trimmed().toInt();
}

// True once the process is gone or only a zombie nobody has reaped yet: its sockets and file
// locks are released either way.
bool Muerto(qint64 pid) {
  QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return true;
  const QString linea = QString::fromLatin1(f.readAll());
  const QString resto = linea.mid(linea.lastIndexOf(u')') + 2);
  return resto.startsWith(u'Z') || resto.startsWith(u'X');
}

bool MatarServidor(const QString& dir) {
  const qint64 pid = PidServidor(dir);
  if (pid <= 0 || ::kill(static_cast<pid_t>(pid), SIGKILL) != 0) return false;
  for (int i = 0; i < 100 && !Muerto(pid); ++i) Dormir(50);
  return Muerto(pid);
}

// scripts/db start DIR (the same data folder and port), or scripts/cluster join DIR N. The
// child keeps none of this process's descriptors, so no client socket outlives its connection
// inside the new server.
bool CorrerScript(const QString& script, const QStringList& argumentos) {
  const QByteArray s = script.toLocal8Bit();
  std::vector<QByteArray> args{s};
  for (const QString& a : argumentos) args.push_back(a.toLocal8Bit());
  std::vector<char*> argv;
  for (QByteArray& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t hijo = ::fork();
  if (hijo < 0) return false;
  if (hijo == 0) {
    const int nulo = ::open("/dev/null", O_WRONLY);
    if (nulo >= 0) ::dup2(nulo, STDOUT_FILENO);
    ::close_range(3, ~0U, 0);
    ::execv(s.constData(), argv.data());
    ::_exit(127);
  }
  int estado = 0;
  while (::waitpid(hijo, &estado, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}

// A SIGKILL loses whatever the server had not yet written to its log; a central server writes
// it at every commit, so the private one is made to as well before anyone sells on it.
void CommitDuradero(const QSqlDatabase& admin) {
  QSqlQuery q(admin);
  if (!q.exec(QStringLiteral("SET GLOBAL innodb_flush_log_at_trx_commit = 1")))
    throw ErrorBD(QStringLiteral("cannot make commits durable: ") + q.lastError().text());
}

struct Caida {
  double muerte = 0, vuelta = 0;  // seconds into the day
  int nodo = 0;                   // which node of a cluster (from 0)
};

// ---------------------------------------------------------------------------------------------
// The day compared with the database.

struct Fila {
  qulonglong numero = 0;
  QString codigo, taquilla, grupo;
  QDate fecha;
  int carrera = 0, caballo = 0, tablas = 0, estatus = 0, juego = 0, moneda = 1;
  double monto = 0, cobrado = 0;
  QString llave1, llave2, llave3;
  bool entero = false;  // its code and keys are those of its row
};

struct Comparacion {
  long long excedido = 0;
  int doblePago = 0, medios = 0, totalesMal = 0;
  int dichosVendidos = 0, guardados = 0, perdidos = 0, fantasmas = 0;
  int dichosPagados = 0, pagados = 0, pagadosSinDecir = 0, dichosSinPagar = 0;
  int vendidosTrasCierre = 0, ganadoresSinMarcar = 0, retiradosSinDevolver = 0, fueraDelDia = 0;
};

// The day's tickets wherever they are: still in ma_principal, or archived by the day's turn
// (binds the day twice).
const QString kBoletosDelDia = QStringLiteral(
    "SELECT numero, nu_boleto, taquilla, grupo, fecha, carrera, caballo, tablas, estatus, id_juego, id_moneda, monto, "
    "cobrado, llave1, llave2, llave3, 0 AS archivado FROM ma_principal WHERE fecha = ? UNION ALL "
    "SELECT numero, nu_boleto, taquilla, grupo, fecha, carrera, caballo, tablas, estatus, id_juego, id_moneda, monto, "
    "cobrado, llave1, llave2, llave3, 1 FROM ventas WHERE fecha = ?");

// What the office's transactions must have seen, counted from the database: tickets of a race
// beyond those its closing transaction counted, winners of a resulted race and tickets on a
// withdrawn horse still in state 0, and tickets in ma_principal outside the business day.
void VerificarOficina(const QSqlDatabase& admin, const Dia& d, Comparacion& v) {
  v.vendidosTrasCierre = ValorUnico(admin,
                                    QStringLiteral("SELECT COALESCE(SUM(GREATEST(0, (SELECT COUNT(*) FROM (%1) b WHERE "
                                                   "b.carrera = x.carrera) - x.boletos)), 0) FROM bench_cierre x")
                                        .arg(kBoletosDelDia),
                                    {d.hoy, d.hoy})
                             .toInt();
  v.ganadoresSinMarcar = ValorUnico(admin,
                                    QStringLiteral("SELECT COUNT(*) FROM (%1) b JOIN (SELECT DISTINCT carrera, win FROM "
                                                   "carreras WHERE fecha = ? AND win_ganadores = 1) r ON r.carrera = "
                                                   "b.carrera AND r.win = b.caballo WHERE b.estatus = 0")
                                        .arg(kBoletosDelDia),
                                    {d.hoy, d.hoy, d.hoy})
                             .toInt();
  v.retiradosSinDevolver = ValorUnico(admin,
                                      QStringLiteral("SELECT COUNT(*) FROM (%1) b JOIN carreras h ON h.fecha = ? AND "
                                                     "h.carrera = b.carrera AND h.nu_caballo = b.caballo WHERE "
                                                     "b.estatus = 0 AND h.retirado = 1")
                                          .arg(kBoletosDelDia),
                                      {d.hoy, d.hoy, d.hoy})
                               .toInt();
  v.fueraDelDia = ValorUnico(admin, QStringLiteral("SELECT COUNT(*) FROM ma_principal m JOIN configuracion c ON "
                                                   "c.id = (SELECT MIN(id) FROM configuracion) WHERE m.fecha <> c.fecha"))
                      .toInt();
}

Comparacion Verificar(const QSqlDatabase& admin, const Parametros& par, const Dia& d,
                        const std::vector<ResultadoTaquilla>& taquillas) {
  Comparacion v;
  VerificarOficina(admin, d, v);
  // Tables (money for Los Puestos) sold per quota against that quota.
  {
    QSqlQuery q(admin);
    q.prepare(QStringLiteral("SELECT id_juego, SUM(IF(id_juego = 3, monto, tablas)) FROM (%1) b WHERE taquilla LIKE "
                             "'taq%' GROUP BY carrera, caballo, grupo, id_juego, id_moneda")
                  .arg(kBoletosDelDia));
    q.addBindValue(d.hoy);
    q.addBindValue(d.hoy);
    if (!q.exec()) throw ErrorBD(q.lastError().text());
    while (q.next()) {
      const double cupo = q.value(0).toInt() == kLosPuestos ? par.cupoDinero : par.cupoTablas;
      v.excedido += std::max(0LL, std::llround(q.value(1).toDouble() - cupo));
    }
  }

  // The windows' tickets of the day, each with its code and keys.
  QHash<QString, Fila> filas;
  std::vector<std::vector<Fila>> porTaquilla(kVentanas);
  {
    QSqlQuery q(admin);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT numero, nu_boleto, taquilla, grupo, fecha, carrera, caballo, tablas, estatus, "
                             "id_juego, id_moneda, monto, cobrado, llave1, llave2, llave3, archivado FROM (%1) b "
                             "WHERE taquilla LIKE 'taq%'")
                  .arg(kBoletosDelDia));
    q.addBindValue(d.hoy);
    q.addBindValue(d.hoy);
    if (!q.exec()) throw ErrorBD(q.lastError().text());
    while (q.next()) {
      Fila f{q.value(0).toULongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
             q.value(4).toDate(),      q.value(5).toInt(),    q.value(6).toInt(),    q.value(7).toInt(),
             q.value(8).toInt(),       q.value(9).toInt(),    q.value(10).toInt(),   q.value(11).toDouble(),
             q.value(12).toDouble(),   q.value(13).toString(), q.value(14).toString(), q.value(15).toString()};
      FilaBoleto b;
      b.nuBoleto = f.codigo;
      b.caballo = f.caballo;
      b.monto = f.monto;
      b.carrera = f.carrera;
      b.llave1 = f.llave1;
      b.llave2 = f.llave2;
      b.llave3 = f.llave3;
      // The archive numbers its rows anew: an archived ticket's code keeps its first serial.
      const bool archivado = q.value(16).toInt() == 1;
      f.entero = (archivado || f.codigo == CodigoBoleto(f.juego, f.fecha, f.numero)) && !LlaveAlterada(b, f.grupo);
      if (!f.entero) ++v.medios;
      const int t = f.taquilla.mid(3).toInt() - 1;
      if (t >= 0 && t < kVentanas) porTaquilla[size_t(t)].push_back(f);
      filas.insert(f.codigo, f);
    }
    v.medios += ValorUnico(admin, QStringLiteral("SELECT COUNT(*) FROM ma_principal WHERE fecha = ? AND nu_boleto = ''"),
                           {d.hoy})
                    .toInt();
  }

  // The journals against the tickets and payments stored.
  QSet<QString> dichosVendidos;
  QHash<QString, int> vecesPagado;
  for (int t = 0; t < kVentanas; ++t) {
    for (const Asiento& a : taquillas[size_t(t)].diario) {
      if (a.tipo == Asiento::Vendido) {
        ++v.dichosVendidos;
        dichosVendidos.insert(a.codigo);
        const auto it = filas.constFind(a.codigo);
        if (it != filas.constEnd() && it->entero && it->taquilla == Usuario(t) && it->juego == a.juego &&
            it->moneda == a.moneda && Centimos(it->monto) == Centimos(a.monto))
          ++v.guardados;
        else
          ++v.perdidos;
      } else if (a.tipo == Asiento::Pagado) {
        ++v.dichosPagados;
        ++vecesPagado[a.codigo];
      }
    }
  }
  for (auto it = filas.constBegin(); it != filas.constEnd(); ++it)
    if (!dichosVendidos.contains(it.key())) ++v.fantasmas;
  for (int n : vecesPagado) v.doblePago += std::max(0, n - 1);
  {
    QSqlQuery q(admin);
    q.prepare(QStringLiteral("SELECT nu_boleto FROM ma_principal WHERE fecha = ? AND taquilla LIKE 'taq%' AND "
                             "estatus IN (2, 3) UNION ALL SELECT nu_boleto FROM ventas WHERE taquilla LIKE 'taq%' AND "
                             "estatus IN (2, 3)"));
    q.addBindValue(d.hoy);
    if (!q.exec()) throw ErrorBD(q.lastError().text());
    QSet<QString> pagados;
    while (q.next()) {
      ++v.pagados;
      pagados.insert(q.value(0).toString());
      if (!vecesPagado.contains(q.value(0).toString())) ++v.pagadosSinDecir;
    }
    for (auto it = vecesPagado.constBegin(); it != vecesPagado.constEnd(); ++it)
      if (!pagados.contains(it.key())) ++v.dichosSinPagar;
  }

  // Each window's day summary, per game and currency, against its tickets and its journal.
  const QDate hoy = LeerConfiguracion(admin).fecha;
  for (int t = 0; t < kVentanas; ++t) {
    for (int juego = 1; juego <= 3; ++juego) {
      for (int moneda = 1; moneda <= 2; ++moneda) {
        CifrasDia filasSuma, dicho;
        for (const Fila& f : porTaquilla[size_t(t)]) {
          if (f.juego != juego || f.moneda != moneda) continue;
          filasSuma.venta += f.monto;
          ++filasSuma.vendidos;
          if (f.estatus == kPremioPagado || f.estatus == kRetiroPagado) {
            filasSuma.pagado += f.cobrado;
            ++filasSuma.pagados;
          }
          if (f.estatus == kGanador || f.estatus == kRetirado || (juego == kLosPuestos && f.estatus == kEmpate)) {
            filasSuma.porPagar += f.cobrado;
            ++filasSuma.boletosPorPagar;
          }
        }
        for (const Asiento& a : taquillas[size_t(t)].diario) {
          if (a.juego != juego || a.moneda != moneda) continue;
          if (a.tipo == Asiento::Vendido) {
            dicho.venta += a.monto;
            ++dicho.vendidos;
          } else if (a.tipo == Asiento::Pagado && !a.archivado) {
            dicho.pagado += a.monto;
            ++dicho.pagados;
          }
        }
        const PedidoCuadre p{juego == kLosPuestos ? BusquedaCuadre::Puestos : BusquedaCuadre::Tablas, d.hoy,
                             QStringLiteral("TODAS"), juego, Usuario(t), moneda};
        const CifrasDia c = BuscarCuadre(admin, p, hoy).cifras;
        const bool conFilas = Centimos(c.venta) == Centimos(filasSuma.venta) && c.vendidos == filasSuma.vendidos &&
                              Centimos(c.pagado) == Centimos(filasSuma.pagado) && c.pagados == filasSuma.pagados &&
                              Centimos(c.porPagar) == Centimos(filasSuma.porPagar) &&
                              c.boletosPorPagar == filasSuma.boletosPorPagar;
        const bool conDiario = Centimos(c.venta) == Centimos(dicho.venta) && c.vendidos == dicho.vendidos &&
                               Centimos(c.pagado) == Centimos(dicho.pagado) && c.pagados == dicho.pagados;
        if (!conFilas || !conDiario) {
          ++v.totalesMal;
          std::fprintf(stderr, "  totals %s game %d currency %d: summary %.2f/%lld paid %.2f/%lld owed %.2f/%lld; "
                       "tickets %.2f/%lld paid %.2f/%lld owed %.2f/%lld; told %.2f/%lld paid %.2f/%lld\n",
                       qPrintable(Usuario(t)), juego, moneda, c.venta, static_cast<long long>(c.vendidos), c.pagado,
                       static_cast<long long>(c.pagados), c.porPagar, static_cast<long long>(c.boletosPorPagar),
                       filasSuma.venta, static_cast<long long>(filasSuma.vendidos), filasSuma.pagado,
                       static_cast<long long>(filasSuma.pagados), filasSuma.porPagar,
                       static_cast<long long>(filasSuma.boletosPorPagar), dicho.venta,
                       static_cast<long long>(dicho.vendidos), dicho.pagado, static_cast<long long>(dicho.pagados));
        }
      }
    }
  }

  // Every archived prize paid moved its own day-totals row, once.
  {
    QSqlQuery q(admin);
    if (!q.exec(QStringLiteral(
            "SELECT g.id, g.premios, g.saldo, g.monto_porpagar, COALESCE(p.pagado, 0) FROM ventas_general g "
            "LEFT JOIN (SELECT fecha, grupo, id_juego, id_moneda, SUM(cobrado) AS pagado FROM ventas "
            "WHERE taquilla LIKE 'taq%' AND estatus IN (2, 3) GROUP BY fecha, grupo, id_juego, id_moneda) p "
            "ON p.fecha = g.fecha AND p.grupo = g.grupo AND p.id_juego = g.id_juego AND p.id_moneda = g.id_moneda")))
      throw ErrorBD(q.lastError().text());
    while (q.next()) {
      // The rows the office's archive made today hold today's own totals.
      if (!d.totalesAntes.contains(q.value(0).toULongLong())) continue;
      const Dia::Totales antes = d.totalesAntes.value(q.value(0).toULongLong());
      const qint64 pagado = Centimos(q.value(4).toDouble());
      if (Centimos(q.value(1).toDouble() - antes.premios) != pagado || Centimos(antes.saldo - q.value(2).toDouble()) != pagado ||
          Centimos(antes.porPagar - q.value(3).toDouble()) != pagado)
        ++v.totalesMal;
    }
  }
  return v;
}

// ---------------------------------------------------------------------------------------------

void Linea(const char* op, const std::vector<double>& ms) {
  std::printf("day op=%s count=%zu p50_ms=%.2f p99_ms=%.2f\n", op, ms.size(), Percentil(ms, 0.50), Percentil(ms, 0.99));
}

template <typename T>
void Juntar(std::vector<T>& a, const std::vector<T>& b) {
  a.insert(a.end(), b.begin(), b.end());
}

int Correr(const Parametros& par) {
  DatosServidor sinBase = par.servidor;
  sinBase.database.clear();
  QSqlDatabase admin = AbrirAdmin(sinBase);
  // A cluster keeps a commit on the other nodes when one dies; a lone server only on its disk.
  if (par.caos && !par.EsCluster()) CommitDuradero(admin);
  const Dia dia = CrearDia(admin, par);

  // Under chaos every server (each node of a cluster) is reached through a proxy of its own.
  std::vector<std::unique_ptr<test::ProxyTcp>> proxies;
  Comun c;
  c.terminal = par.servidor;
  if (par.EsCluster()) c.terminal.host = par.nodos.join(u',');
  if (par.caos) {
    QStringList destinos;
    for (const QString& nodo : par.EsCluster() ? par.nodos : QStringList{}) destinos.append(nodo);
    if (destinos.isEmpty()) destinos.append(par.servidor.host + u':' + QString::number(par.servidor.port));
    QStringList locales;
    for (const QString& d : destinos) {
      proxies.push_back(std::make_unique<test::ProxyTcp>(d.section(u':', 0, 0), d.section(u':', 1, 1).toInt()));
      locales.append(QStringLiteral("127.0.0.1:%1").arg(proxies.back()->Puerto()));
    }
    c.terminal.host = locales.join(u',');
  }
  auto cortes = [&] {
    int n = 0;
    for (const auto& p : proxies) n += p->CortesAlAzar();
    return n;
  };
  c.dia = dia;
  c.archivo = par.archivo;
  c.pensarMs = par.pensarMs;

  std::vector<ResultadoTaquilla> taquillas(kVentanas);
  std::vector<ResultadoConsola> consolas(kSupervisores + 1);
  ResultadoAdministracion administracion;
  const int hilosTotales = kVentanas + kSupervisores + 2;
  std::latch salida(hilosTotales + 1);
  std::vector<std::thread> hilos;
  for (int i = 0; i < kVentanas; ++i)
    hilos.emplace_back(CorrerTaquilla, std::ref(c), i, std::ref(salida), std::ref(taquillas[size_t(i)]));
  for (int i = 0; i < kSupervisores; ++i)
    hilos.emplace_back(CorrerSupervisor, std::ref(c), i, std::ref(salida), std::ref(consolas[size_t(i)]));
  hilos.emplace_back(CorrerPantalla, std::ref(c), std::ref(salida), std::ref(consolas[kSupervisores]));
  std::thread admSistema(CorrerAdministracion, std::ref(c), std::cref(par), std::ref(salida), std::ref(administracion));
  c.inicio = Tiempo::now();
  salida.arrive_and_wait();
  c.inicio = Tiempo::now();

  bool sano = true;
  auto falla = [&](const QString& texto) {
    std::fprintf(stderr, "  FAULT: %s\n", qPrintable(texto));
    sano = false;
  };

  std::vector<Caida> caidas;
  if (par.caos) {
    for (const auto& p : proxies) p->CortarAlAzar(par.probabilidadCorte);
    const int puerto = par.EsCluster() ? 0 : PuertoServidor(par.dirServidor);
    for (int k = 0; k < par.caidas && !c.abandonar; ++k) {
      // Kills spread over the first three quarters of the day; the rest shows the recovery.
      const double cuando = par.segundos * 0.75 * (k + 1) / (par.caidas + 1);
      while (c.Segundos() < cuando) Dormir(100);
      Caida caida;
      // On a cluster the nodes fall in turn, the second first: the first holds the bench's
      // own connection while the day is set up.
      caida.nodo = par.EsCluster() ? (k + 1) % static_cast<int>(par.nodos.size()) : 0;
      const QString dir = par.EsCluster() ? QStringLiteral("%1/node%2").arg(par.dirCluster).arg(caida.nodo + 1)
                                          : par.dirServidor;
      caida.muerte = c.Segundos();
      if (!MatarServidor(dir)) {
        falla(QStringLiteral("could not kill the server in %1").arg(dir));
        c.abandonar = true;
        break;
      }
      test::ProxyTcp& proxy = *proxies[size_t(caida.nodo)];
      // Down until it is started again (and, alone, made durable): only then may a window reach it.
      proxy.Caer();
      Dormir(2000);
      if (par.EsCluster()) {
        if (!CorrerScript(par.scriptCluster, {QStringLiteral("join"), par.dirCluster, QString::number(caida.nodo + 1)})) {
          falla(QStringLiteral("node %1 did not join the cluster again").arg(caida.nodo + 1));
          c.abandonar = true;
          break;
        }
      } else {
        if (!CorrerScript(par.scriptDb, {QStringLiteral("start"), par.dirServidor}) ||
            PuertoServidor(par.dirServidor) != puerto) {
          falla(QStringLiteral("the server did not start again on port %1").arg(puerto));
          c.abandonar = true;
          break;
        }
        try {
          admin = AbrirAdmin(par.servidor);
          CommitDuradero(admin);
        } catch (const ErrorBD& e) {
          falla(e.Texto());
          c.abandonar = true;
          break;
        }
      }
      proxy.Levantar();
      caida.vuelta = c.Segundos();
      caidas.push_back(caida);
      if (par.EsCluster())
        std::fprintf(stderr, "  kill %d at %.1f s: node %d back in the cluster after %.1f s\n", k + 1, caida.muerte,
                     caida.nodo + 1, caida.vuelta - caida.muerte);
      else
        std::fprintf(stderr, "  kill %d at %.1f s: server back after %.1f s\n", k + 1, caida.muerte,
                     caida.vuelta - caida.muerte);
    }
  }
  // The day lasts until the windows have had a while on the last server (node) that came back.
  const double hasta = std::max<double>(par.segundos, caidas.empty() ? 0.0 : caidas.back().vuelta + 10);
  // Its last seconds: the office archives the day and turns it while the windows sell.
  while (c.Segundos() < hasta - 3 && !c.abandonar) Dormir(100);
  c.soloVenta = true;
  while (c.Segundos() < hasta && !c.abandonar) Dormir(100);
  c.fin = true;
  for (auto& h : hilos) h.join();
  admSistema.join();
  const double duracion = c.Segundos();
  for (const auto& p : proxies) p->CortarAlAzar(0);

  ResultadoTaquilla total;
  ResultadoConsola consola;
  for (const ResultadoTaquilla& t : taquillas) {
    Juntar(total.msVenta, t.msVenta);
    Juntar(total.msRevision, t.msRevision);
    Juntar(total.msPago, t.msPago);
    for (auto it = t.rechazos.begin(); it != t.rechazos.end(); ++it) total.rechazos[it.key()] += it.value();
    for (auto it = t.pagosRechazados.begin(); it != t.pagosRechazados.end(); ++it)
      total.pagosRechazados[it.key()] += it.value();
    total.fallasVenta += t.fallasVenta;
    total.fallasRevision += t.fallasRevision;
    total.fallasPago += t.fallasPago;
    total.inciertas += t.inciertas;
    total.inciertasGuardadas += t.inciertasGuardadas;
    total.pagosInciertos += t.pagosInciertos;
    total.pagosInciertosHechos += t.pagosInciertosHechos;
    total.sinResolver += t.sinResolver;
    total.alteraciones += t.alteraciones;
    total.reclamosPagados += t.reclamosPagados;
    total.sinPago += t.sinPago;
    if (total.primeraFalla.isEmpty()) total.primeraFalla = t.primeraFalla;
  }
  for (int i = 0; i < kSupervisores; ++i) {
    Juntar(consola.msMonitor, consolas[size_t(i)].msMonitor);
    Juntar(consola.msCuadre, consolas[size_t(i)].msCuadre);
    consola.fallas += consolas[size_t(i)].fallas;
  }
  consola.msPantalla = consolas[kSupervisores].msPantalla;
  consola.fallas += consolas[kSupervisores].fallas;

  Linea("sale", total.msVenta);
  Linea("check", total.msRevision);
  Linea("pay", total.msPago);
  Linea("monitor", consola.msMonitor);
  Linea("balance", consola.msCuadre);
  Linea("display", consola.msPantalla);
  std::fflush(stdout);

  Comparacion v;
  try {
    admin = AbrirAdmin(par.servidor);
    // Every write of the day, whichever node took it, before the comparison reads.
    if (par.EsCluster()) EjecutarSql(admin, QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
    v = Verificar(admin, par, dia, taquillas);
  } catch (const ErrorBD& e) {
    falla(QStringLiteral("the day could not be compared with the database: ") + e.Texto());
    return 1;
  }
  std::printf("day invariants overrun=%lld double_paid=%d half_tickets=%d totals_mismatch=%d\n", v.excedido, v.doblePago,
              v.medios, v.totalesMal);
  std::printf("day office sold_after_close=%d unmarked_winners=%d unrefunded_withdrawn=%d outside_day=%d\n",
              v.vendidosTrasCierre, v.ganadoresSinMarcar, v.retiradosSinDevolver, v.fueraDelDia);
  if (par.caos)
    std::printf("chaos kills=%d cuts=%d told_sold=%d stored=%d lost=%d phantom=%d half_tickets=%d double_paid=%d "
                "told_paid=%d paid=%d\n",
                static_cast<int>(caidas.size()), cortes(), v.dichosVendidos, v.guardados, v.perdidos,
                v.fantasmas, v.medios, v.doblePago, v.dichosPagados, v.pagados);
  std::fflush(stdout);

  int intentos = 0;
  for (const ResultadoTaquilla& t : taquillas) intentos += static_cast<int>(std::count_if(
      t.diario.begin(), t.diario.end(), [](const Asiento& a) { return a.tipo == Asiento::Vendido || a.tipo == Asiento::NoVendido; }));
  std::fprintf(stderr,
               "  %.0f s, %d races closed and resulted (%d withdrawals, %d dead heats, %d value changes), "
               "%d windows, think %.0f ms; day %s\n",
               duracion, administracion.carrerasCerradas, administracion.retiros, administracion.empates,
               administracion.cambiosDeValor, kVentanas, par.pensarMs,
               administracion.diaCambiado ? "archived and turned" : "not turned");
  std::fprintf(stderr,
               "  plays=%d sold=%d failed=%d uncertain=%d (stored %d); checks failed=%d; payments failed=%d "
               "uncertain=%d (paid %d); paid tickets handed back and refused=%d; console/display failures=%d; "
               "administration retries=%d\n",
               intentos, static_cast<int>(total.msVenta.size()) + total.inciertasGuardadas, total.fallasVenta,
               total.inciertas, total.inciertasGuardadas, total.fallasRevision, total.fallasPago, total.pagosInciertos,
               total.pagosInciertosHechos, total.reclamosPagados, consola.fallas, administracion.reintentos);
  for (auto it = total.rechazos.begin(); it != total.rechazos.end(); ++it)
    std::fprintf(stderr, "  refused %d: %s\n", it.value(), qPrintable(it.key()));
  for (auto it = total.pagosRechazados.begin(); it != total.pagosRechazados.end(); ++it)
    std::fprintf(stderr, "  payment refused %d: %s\n", it.value(), qPrintable(it.key()));
  if (!total.primeraFalla.isEmpty()) std::fprintf(stderr, "  first failure: %s\n", qPrintable(total.primeraFalla));

  // Each window worked again after each return of the server, by itself.
  for (const Caida& caida : caidas) {
    double peor = 0;
    int sinVolver = 0;
    for (const ResultadoTaquilla& t : taquillas) {
      const auto it = std::lower_bound(t.exitos.begin(), t.exitos.end(), caida.vuelta);
      if (it == t.exitos.end())
        ++sinVolver;
      else
        peor = std::max(peor, *it - caida.vuelta);
    }
    std::fprintf(stderr, "  server back at %.1f s: every window working again within %.1f s%s\n", caida.vuelta, peor,
                 sinVolver ? qPrintable(QStringLiteral(", %1 never").arg(sinVolver)) : "");
    if (sinVolver) falla(QStringLiteral("%1 windows did not work again after the server came back").arg(sinVolver));
    if (par.EsCluster()) {
      // While one node is down the windows that were on it carry on through the others.
      int quietas = 0;
      for (const ResultadoTaquilla& t : taquillas) {
        const auto it = std::upper_bound(t.exitos.begin(), t.exitos.end(), caida.muerte + 1.0);
        if (it == t.exitos.end() || *it >= caida.vuelta) ++quietas;
      }
      std::fprintf(stderr, "  node %d down %.1f-%.1f s: %d of %d windows kept working on the other nodes\n",
                   caida.nodo + 1, caida.muerte, caida.vuelta, kVentanas - quietas, kVentanas);
      if (quietas && caida.vuelta - caida.muerte > 5)
        falla(QStringLiteral("%1 windows stopped while node %2 was down").arg(quietas).arg(caida.nodo + 1));
    }
  }

  const bool esperadas = par.caos || (total.fallasVenta + total.fallasRevision + total.fallasPago + total.inciertas +
                                          total.pagosInciertos + consola.fallas ==
                                      0);
  if (!esperadas) falla(QStringLiteral("database failures with no fault played; first: %1").arg(total.primeraFalla));
  if (v.excedido) falla(QStringLiteral("%1 sold beyond the quotas").arg(v.excedido));
  if (v.doblePago) falla(QStringLiteral("%1 payments beyond the first of a ticket").arg(v.doblePago));
  if (v.medios) falla(QStringLiteral("%1 tickets without their code or with keys that do not match").arg(v.medios));
  if (v.totalesMal) falla(QStringLiteral("%1 day summaries or totals rows differ from their tickets").arg(v.totalesMal));
  if (v.vendidosTrasCierre || v.ganadoresSinMarcar || v.retiradosSinDevolver || v.fueraDelDia)
    falla(QStringLiteral("the office missed tickets: %1 sold after their race closed, %2 winners and %3 on withdrawn "
                         "horses left in state 0, %4 outside the business day")
              .arg(v.vendidosTrasCierre)
              .arg(v.ganadoresSinMarcar)
              .arg(v.retiradosSinDevolver)
              .arg(v.fueraDelDia));
  if (!administracion.diaCambiado && !c.abandonar) falla(QStringLiteral("the office did not turn the day"));
  if (v.perdidos) falla(QStringLiteral("%1 tickets told sold are not stored").arg(v.perdidos));
  if (v.fantasmas) falla(QStringLiteral("%1 tickets stored that no clerk was told were sold").arg(v.fantasmas));
  if (v.pagadosSinDecir || v.dichosSinPagar)
    falla(QStringLiteral("%1 tickets paid that no clerk was told were paid, %2 told paid and not paid")
              .arg(v.pagadosSinDecir)
              .arg(v.dichosSinPagar));
  if (total.alteraciones) falla(QStringLiteral("%1 checks found a window's own ticket altered").arg(total.alteraciones));
  if (total.sinResolver) falla(QStringLiteral("%1 lost COMMIT answers never resolved").arg(total.sinResolver));
  if (total.sinPago) falla(QStringLiteral("%1 presses on a payable ticket paid nothing").arg(total.sinPago));
  if (total.msVenta.empty() || total.msPago.empty()) falla(QStringLiteral("the day sold or paid nothing"));
  return sano ? 0 : 1;
}

// Each prepared statement dropped with a connection the proxy cut makes Qt say so, and so does
// a connection cut while it opens: those lines are the faults the run plays, not news, and
// would bury the report.
QtMessageHandler gAvisosQt = nullptr;
void FiltrarAvisos(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
  if (texto.startsWith(QStringLiteral("QMYSQLResult::cleanup: unable to free statement handle")) ||
      texto.startsWith(QStringLiteral("MySQL: Unable to set the client character set")))
    return;
  gAvisosQt(tipo, contexto, texto);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  gAvisosQt = qInstallMessageHandler(FiltrarAvisos);
  QCommandLineParser opciones;
  opciones.setApplicationDescription(QStringLiteral("A race day of 16 ticket windows against a MariaDB server."));
  opciones.addHelpOption();
  auto opcion = [&](const char* nombre, const char* ayuda, const char* valor, const QString& porDefecto) {
    QCommandLineOption o(QString::fromLatin1(nombre), QString::fromLatin1(ayuda), QString::fromLatin1(valor), porDefecto);
    opciones.addOption(o);
    return o;
  };
  const auto host = opcion("host", "Server address.", "host", QStringLiteral("127.0.0.1"));
  const auto port = opcion("port", "Server port.", "port", QStringLiteral("3306"));
  const auto user = opcion("user", "Account.", "user", QStringLiteral("velmora"));
  const auto password = opcion("password", "Password.", "password", QStringLiteral("velmora"));
  const auto database = opcion("database", "Database to create afresh (dropped first!).", "name",
                               QStringLiteral("velmora_bench_dia"));
  const auto schema = opcion("schema", "Central database script.", "file", QStringLiteral(VELMORA_SOURCE_DIR "/db/central.sql"));
  const auto seconds = opcion("seconds", "Length of the day.", "s", QStringLiteral("240"));
  const auto raceSeconds = opcion("race-seconds", "Length of a race on sale.", "s", QStringLiteral("15"));
  const auto think = opcion("think-ms", "Mean pause of a clerk between two operations.", "ms", QStringLiteral("30"));
  const auto archive = opcion("archive", "Tickets in the archive ventas.", "n", QStringLiteral("1000000"));
  const auto archived = opcion("archived-prizes", "Archived prizes still to pay, per window.", "n", QStringLiteral("300"));
  const auto quotaTables = opcion("quota-tables", "Tables per horse, group, game and currency (default: 3 a second of "
                                  "race).", "n", QString());
  const auto quotaMoney = opcion("quota-money", "Los Puestos money per horse, group and currency (default: 30 a second "
                                 "of race).", "n", QString());
  const QCommandLineOption chaos(QStringLiteral("chaos"),
                                 QStringLiteral("Kill the server and cut connections during the day."));
  opciones.addOption(chaos);
  const auto kills = opcion("kills", "Times the server is killed (chaos).", "n", QStringLiteral("4"));
  const auto cut = opcion("cut-probability", "Chance that a client packet cuts its connection (chaos).", "p",
                          QStringLiteral("0.002"));
  const auto serverDir = opcion("server-dir", "The server's scripts/db folder (chaos).", "dir", QString());
  const auto dbScript = opcion("db-script", "scripts/db, to start the server again (chaos).", "file",
                               QStringLiteral(VELMORA_SOURCE_DIR "/scripts/db"));
  const auto clusterDir = opcion("cluster-dir", "A cluster started with scripts/cluster: the day runs on its nodes "
                                 "(its hosts file) instead of --host/--port, and chaos kills one node at a time.",
                                 "dir", QString());
  const QCommandLineOption sinCupos(QStringLiteral("office-without-quota-rows"),
                                    QStringLiteral("The office writes no quota rows: on one server the sale's locking "
                                                   "reads alone order it against the office."));
  opciones.addOption(sinCupos);
  const auto clusterScript = opcion("cluster-script", "scripts/cluster, to bring a killed node back (chaos).", "file",
                                    QStringLiteral(VELMORA_SOURCE_DIR "/scripts/cluster"));
  opciones.process(app);

  Parametros par;
  par.servidor = {opciones.value(host), opciones.value(port).toInt(), opciones.value(database), opciones.value(user),
                  opciones.value(password)};
  par.segundos = opciones.value(seconds).toInt();
  par.segundosCarrera = opciones.value(raceSeconds).toInt();
  par.pensarMs = opciones.value(think).toDouble();
  par.archivo = opciones.value(archive).toLongLong();
  par.archivadosPorVentana = opciones.value(archived).toInt();
  // About what the windows try to sell on a middling horse in one race: the favourites fill
  // up before the race closes, the outsiders do not.
  par.cupoTablas = opciones.isSet(quotaTables) ? opciones.value(quotaTables).toInt() : 3 * par.segundosCarrera;
  par.cupoDinero = opciones.isSet(quotaMoney) ? opciones.value(quotaMoney).toInt() : 30 * par.segundosCarrera;
  par.caos = opciones.isSet(chaos);
  gOficinaConCupos = !opciones.isSet(sinCupos);
  par.caidas = opciones.value(kills).toInt();
  par.probabilidadCorte = opciones.value(cut).toDouble();
  par.dirServidor = opciones.value(serverDir);
  par.scriptDb = opciones.value(dbScript);
  par.dirCluster = opciones.value(clusterDir);
  par.scriptCluster = opciones.value(clusterScript);
  if (!par.dirCluster.isEmpty()) {
    QFile hosts(par.dirCluster + QStringLiteral("/hosts"));
    if (hosts.open(QIODevice::ReadOnly))
      par.nodos = QString::fromLatin1(hosts.readAll()).trimmed().split(u',', Qt::SkipEmptyParts);
    if (par.nodos.size() < 2) {
      std::fprintf(stderr, "--cluster-dir needs a folder made by scripts/cluster start (no nodes in its hosts file)\n");
      return 2;
    }
    par.servidor.host = par.nodos.first().section(u':', 0, 0);
    par.servidor.port = par.nodos.first().section(u':', 1, 1).toInt();
  }
  if (par.segundos < 5 || par.segundosCarrera < 2 || par.archivo < 1 || par.archivadosPorVentana < 0 ||
      par.cupoTablas < 1 || par.cupoDinero < 1 || par.pensarMs < 0) {
    std::fprintf(stderr, "seconds >= 5, race-seconds >= 2, archive >= 1, quotas >= 1\n");
    return 2;
  }
  if (par.caos && !par.EsCluster() && (par.dirServidor.isEmpty() || PidServidor(par.dirServidor) <= 0)) {
    std::fprintf(stderr, "--chaos needs --server-dir, the folder of a server started with scripts/db\n");
    return 2;
  }
  QFile f(opciones.value(schema));
  if (!f.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s\n", qPrintable(f.fileName()));
    return 2;
  }
  par.esquema = QString::fromUtf8(f.readAll());

  int estado = 0;
  try {
    estado = Correr(par);
  } catch (const ErrorBD& e) {
    std::fprintf(stderr, "database error: %s\n", qPrintable(e.Texto()));
    estado = 1;
  }
  CerrarConexion(QStringLiteral("dia_bench_admin"));
  return estado;
}
