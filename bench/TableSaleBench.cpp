// The sales from check to commit against a real server: N selling windows, each on its own
// connection and thread, sell 1-3 tables on random horses, table games and currencies of one
// race (or, in the Los Puestos scenarios, 10-30 in money on random horses and currencies)
// until the quotas fill. One line per scenario on stdout:
//
//   sale windows=N sales=K statements=S p50_ms=X p99_ms=Y overrun=0 duplicates=0
//   sale game=3 windows=N sales=K statements=S p50_ms=X p99_ms=Y overrun=0 duplicates=0
//   sale windows=1 sold_before=N sales=K statements=S p50_ms=X p99_ms=Y overrun=0 duplicates=0
//   floor windows=N p50_ms=X p99_ms=Y
//   original windows=16 sales=K overrun=O p50_ms=X p99_ms=Y
//
// The floor is the smallest write a sale could ever be (begin, one ticket-sized row, commit)
// on the same server in the same run: the sale's figures are read as a ratio to it. The
// original line runs the statement sequence of the counter program this terminal replaces
// (checks, insert, read-back of the window's highest serial, update of code and keys; no
// transaction, no lock), kept here only to show what the mends buy and what they cost.
//
// and the details (refusals, errors, what the server counted) on stderr. The exit status is 1
// when a quota was overrun, a ticket code repeated, a ticket went missing or came out
// incomplete, a sale failed on a database error, or the statement count the sale keeps
// disagrees with the server's.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QMap>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <tuple>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <latch>
#include <random>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/Codes.h"
#include "core/Configuracion.h"
#include "core/Esquema.h"
#include "core/Reloj.h"
#include "core/Sql.h"
#include "core/Formats.h"
#include "sales/PuestosSale.h"
#include "sales/TableSale.h"
#include "sales/TicketIssue.h"
#include "session/Sesion.h"

using namespace velmora;

namespace {

struct Servidor {
  QString host, user, password, base;
  int port = 3306;
  qint64 pidServidor = 0;  // for its CPU time, when it runs on this machine
  QStringList nodos;       // a cluster's servers ("host:port"); window i goes to node i mod N
  bool sinTurno = false;   // the quota rows kept out of replication: what they prevent shows
};

QPair<QString, int> NodoDe(const Servidor& s, int ventana) {
  if (s.nodos.isEmpty()) return {s.host, s.port};
  const QString nodo = s.nodos[ventana % s.nodos.size()];
  return {nodo.section(u':', 0, 0), nodo.section(u':', 1, 1).toInt()};
}

// Transactions a cluster's nodes threw back at certification (the loser re-runs), summed.
long long Reejecutadas(const Servidor& s) {
  long long total = 0;
  for (int i = 0; i < s.nodos.size(); ++i) {
    const auto [host, port] = NodoDe(s, i);
    const QString nombre = QStringLiteral("nodo_estado_%1").arg(i);
    {
      QString error;
      if (!AbrirConexion(nombre, host, port, QString(), s.user, s.password, &error)) continue;
      QSqlQuery q(QSqlDatabase::database(nombre, false));
      if (q.exec(QStringLiteral("SHOW GLOBAL STATUS WHERE Variable_name IN ('wsrep_local_cert_failures', "
                                "'wsrep_local_bf_aborts')")))
        while (q.next()) total += q.value(1).toLongLong();
    }
    CerrarConexion(nombre);
  }
  return total;
}

struct Escenario {
  int ventanas = 1;
  int intentos = 0;  // plays each window tries
  bool puestos = false;  // Los Puestos instead of the table games
  int vendidosAntes = -1;  // >= 0: tickets of the day already stored, quotas out of the way
};

constexpr int kCarrera = 1;
constexpr int kCaballos = 14;
constexpr int kCeldas = kCaballos * 2 * 2;  // horse x game x currency
constexpr int kBoletosDeFondo = 20000;
const QString kGrupo = QStringLiteral("G1");

// Quotas sized to the demand: about 70% of the tables the windows try to sell fit, so every
// scenario runs into full horses while the race is still busy.
int CupoPara(const Escenario& e) {
  // What the day has already sold must not fill the horses: only the cost of summing it shows.
  if (e.vendidosAntes >= 0) return 1000000000;
  if (e.puestos) {
    const double dinero = 20.0 * e.ventanas * e.intentos;  // 10-30 a play
    return std::max(30, static_cast<int>(0.7 * dinero / (kCaballos * 2)));
  }
  const double tablas = 2.0 * e.ventanas * e.intentos;  // 1-3 tables a play
  return std::max(3, static_cast<int>(0.7 * tablas / kCeldas));
}

// Counters of the server's status, by name.
QMap<QString, long long> Estado(const QSqlDatabase& db, const QString& alcance, const QStringList& nombres) {
  QSqlQuery q(db);
  if (!q.exec(QStringLiteral("SHOW %1 STATUS WHERE Variable_name IN ('%2')").arg(alcance, nombres.join(QStringLiteral("','")))))
    throw ErrorBD(QStringLiteral("SHOW STATUS failed"));
  QMap<QString, long long> m;
  while (q.next()) m[q.value(0).toString()] = q.value(1).toLongLong();
  return m;
}

// What the server ran for this session. A prepared statement counts once, at its execution;
// BEGIN and COMMIT count as the statements they are. The rollback that ends a refused or
// retried confirmation is kept apart: a sale that counts it and one that does not both agree.
struct Sentencias {
  long long ejecutadas = 0, rollbacks = 0;
};
Sentencias SentenciasServidor(const QSqlDatabase& db) {
  const auto m = Estado(db, QStringLiteral("SESSION"),
                        {QStringLiteral("Com_stmt_execute"), QStringLiteral("Com_begin"), QStringLiteral("Com_commit"),
                         QStringLiteral("Com_rollback")});
  return {m.value(QStringLiteral("Com_stmt_execute")) + m.value(QStringLiteral("Com_begin")) +
              m.value(QStringLiteral("Com_commit")),
          m.value(QStringLiteral("Com_rollback"))};
}

// CPU time of a process so far (utime + stime), in milliseconds; -1 when unknown.
double CpuMs(qint64 pid) {
  QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QString linea = QString::fromLatin1(f.readAll());
  // Fields after the command name, which is in parentheses and may hold spaces.
  const QStringList campos = linea.mid(linea.lastIndexOf(u')') + 2).split(u' ');
  if (campos.size() < 13) return -1;
  const long tics = sysconf(_SC_CLK_TCK);
  return 1000.0 * static_cast<double>(campos[11].toLongLong() + campos[12].toLongLong()) / static_cast<double>(tics);
}

// A fresh central database with the day on sale: race 1 open with its horses and quotas,
// nine more races, other groups' tickets of the day and the group's tickets of yesterday, so
// that the sale's lookups run against indexes with something in them.
void CrearDia(const QSqlDatabase& admin, const QString& base, const QString& esquema, const QDate& dia, int cupo,
              int vendidosAntes = 0) {
  EjecutarSql(admin, QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(base));
  EjecutarSql(admin, QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(base));
  EjecutarSql(admin, QStringLiteral("USE `%1`").arg(base));
  EjecutarScript(admin, esquema);
  ActualizarEsquema(admin);

  // Table Dinámica takes its quota from the group's quota row, Tabla Fija from the horse row:
  // both paths of the check run.
  EjecutarSql(admin,
              QStringLiteral("INSERT INTO configuracion (fecha, carrera, modificar, cab_max, apuesta_max_td, "
                             "apuesta_max_tf, cupo_td_opcion, cupo_tf_opcion, min_vbs, max_vdls, multimoneda, "
                             "dolar_activado, dias, empresa, rif, impresion_datos, version, venta_pt, cupo_pt, "
                             "opcioncupopt) "
                             "VALUES (?, ?, 1, ?, 50, 50, 1, 0, 1, 100000, 1, 1, 5, 'HIPICA VELMORA C.A.', "
                             "'J-12345678-9', 1, ?, 1, 100000, 0)"),
              {dia, kCarrera, kCaballos, kVersionPrograma});
  EjecutarSql(admin, QStringLiteral("INSERT INTO monedas (id_moneda, moneda) VALUES (1, 'BS'), (2, '$')"));
  for (int g = 1; g <= 9; ++g)
    EjecutarSql(admin,
                QStringLiteral("INSERT INTO grupos (grupo, ch, ticket_cobro, mostrar_tf, mostrar_pt, Mostrar_td) "
                               "VALUES (?, ?, 1, 1, 1, 1)"),
                {QStringLiteral("G%1").arg(g), QStringLiteral("CENTRO G%1").arg(g)});
  for (int carrera = 1; carrera <= 10; ++carrera)
    for (int n = 1; n <= kCaballos; ++n)
      EjecutarSql(admin,
                  QStringLiteral("INSERT INTO carreras (fecha, carrera, nu_caballo, caballo, valor_td, valor_td2, "
                                 "valor_tf, valor_tf2, apuesta_max_td, apuesta_max_td2, apuesta_max_tf, "
                                 "apuesta_max_tf2, apuesta_max_pt, apuesta_max_pt2, puesto, puesto2) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0,25', '-3')"),
                  {dia, carrera, n, QStringLiteral("CABALLO %1-%2").arg(carrera).arg(n), 10 * n, n, 20 * n, 2 * n,
                   cupo, cupo, cupo, cupo, cupo, cupo});
  QStringList cabs, cupos;
  for (int i = 1; i <= 18; ++i) {
    cabs << QStringLiteral("cab%1").arg(i);
    cupos << QString::number(cupo);
  }
  for (int moneda = 1; moneda <= 2; ++moneda)
    EjecutarSql(admin,
                QStringLiteral("INSERT INTO venta_cupo_td (ch, id_moneda, %1) VALUES (?, ?, %2)")
                    .arg(cabs.join(u','), cupos.join(u',')),
                {kGrupo, moneda});
  EjecutarSql(admin,
              QStringLiteral("INSERT INTO ma_principal (carrera, caballo, monto, tablas, taquilla, grupo, hora, fecha, "
                             "nu_boleto, id_juego, id_moneda, llave1, llave2, llave3) "
                             "SELECT 1 + seq % 10, 1 + seq % %1, 10, 1 + seq % 3, 'otra', "
                             "IF(seq % 9 = 0, ?, CONCAT('G', 2 + seq % 8)), '10:00:00', "
                             "IF(seq % 9 = 0, ?, ?), CONCAT('B', seq), 1 + seq % 2, 1 + (seq DIV 2) % 2, "
                             "'k', 'k', 'k' FROM seq_1_to_%2")
                  .arg(kCaballos)
                  .arg(kBoletosDeFondo),
              {kGrupo, dia.addDays(-1), dia});
  // The group's own tickets of the day so far, spread over the day's races, a tenth of them
  // on the race the windows sell, over all its horses, games and currencies.
  if (vendidosAntes > 0)
    EjecutarSql(admin,
                QStringLiteral("INSERT INTO ma_principal (carrera, caballo, monto, tablas, taquilla, grupo, hora, fecha, "
                               "nu_boleto, id_juego, id_moneda, llave1, llave2, llave3) "
                               "SELECT IF(seq % 10 = 0, 1, 2 + seq % 9), 1 + (seq DIV 10) % %1, 10, 1, 'antes', ?, "
                               "'09:00:00', ?, CONCAT('A', seq), 1 + (seq DIV 140) % 2, 1 + (seq DIV 280) % 2, "
                               "'k', 'k', 'k' FROM seq_1_to_%2")
                    .arg(kCaballos)
                    .arg(vendidosAntes),
                {kGrupo, dia});
}

// What one window saw.
struct Ventana {
  std::vector<double> ms;      // check to commit of each ticket sold
  std::vector<int> sentencias;  // statements of each ticket sold
  int vendidos = 0, rechazados = 0, errores = 0;
  int rechazadosAlConfirmar = 0;  // passed the check, then lost the quota to another window
  QMap<QString, int> rechazos;  // refusal texts, numbers cut off
  QString primerError;
  long long sentenciasPropias = 0;  // what the sale counted over every play, refusals included
  Sentencias servidor;              // what the server ran over the same plays
};

void VentanaDeVenta(const Servidor& s, int indice, const Escenario& esc, std::latch& salida, Ventana& out) {
  const int intentos = esc.intentos;
  const QString nombre = QStringLiteral("ventana_%1").arg(indice);
  bool enMarcha = false;
  try {
    QString error;
    const auto [host, port] = NodoDe(s, indice);
    if (!AbrirConexion(nombre, host, port, s.base, s.user, s.password, &error))
      throw ErrorBD(QStringLiteral("no connection: ") + error);
    QSqlDatabase db = QSqlDatabase::database(nombre, false);
    Sesion sesion;
    sesion.usuario = QStringLiteral("taq%1").arg(indice + 1, 2, 10, QLatin1Char('0'));
    sesion.grupo = kGrupo;
    sesion.ch = QStringLiteral("CENTRO ") + kGrupo;
    sesion.mostrar_td = sesion.mostrar_tf = sesion.mostrar_pt = 1;
    Reloj reloj;
    VentaTabla venta(db, sesion, reloj);
    VentaPuestos puestos(db, sesion, reloj);
    auto sentenciasPropias = [&] { return venta.Sentencias() + puestos.Sentencias(); };
    CupoCaballo cupo{};
    // The window holds a settings snapshot it refreshes now and then, not per play.
    const Configuracion k = LeerConfiguracion(db);

    std::mt19937 azar(7919u * static_cast<unsigned>(indice + 1));
    std::uniform_int_distribution<int> caballo(1, kCaballos), tablas(1, 3), dos(1, 2), dinero(10, 30);

    salida.arrive_and_wait();
    enMarcha = true;
    const Sentencias servidorAntes = SentenciasServidor(db);
    const int propiasAntes = sentenciasPropias();
    for (int i = 0; i < intentos; ++i) {
      const int moneda = dos(azar);
      const QString etiqueta = moneda == kMonedaLocal ? QStringLiteral("BS") : QStringLiteral("$");
      const int antes = sentenciasPropias();
      try {
        const auto t0 = std::chrono::steady_clock::now();
        std::variant<Rechazo, VentaHecha, VentaIncierta> c;
        bool propuesta = false;
        if (esc.puestos) {
          const EntradaPuestos e{QString::number(kCarrera), QString::number(caballo(azar)), QString::number(dinero(azar)),
                                 kLosPuestos, moneda, etiqueta};
          auto r = puestos.Revisar(e, k, cupo);
          propuesta = std::holds_alternative<PropuestaPuestos>(r);
          if (auto* p = std::get_if<PropuestaPuestos>(&r))
            c = puestos.Confirmar(*p, cupo);
          else
            c = std::get<Rechazo>(r);
        } else {
          const EntradaTabla e{QString::number(kCarrera), QString::number(caballo(azar)), QString::number(tablas(azar)),
                               dos(azar), moneda, etiqueta};
          auto r = venta.Revisar(e, k, cupo);
          propuesta = std::holds_alternative<PropuestaTabla>(r);
          if (auto* p = std::get_if<PropuestaTabla>(&r))
            c = venta.Confirmar(*p, cupo);
          else
            c = std::get<Rechazo>(r);
        }
        const auto t1 = std::chrono::steady_clock::now();
        if (std::holds_alternative<VentaHecha>(c)) {
          ++out.vendidos;
          out.ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
          out.sentencias.push_back(sentenciasPropias() - antes);
        } else if (std::holds_alternative<VentaIncierta>(c)) {
          throw ErrorBD(std::get<VentaIncierta>(c).error);
        } else {
          ++out.rechazados;
          if (propuesta) ++out.rechazadosAlConfirmar;
          ++out.rechazos[std::get<Rechazo>(c).mensaje.texto.section(u':', 0, 0).trimmed()];
        }
      } catch (const ErrorBD& err) {
        ++out.errores;
        if (out.primerError.isEmpty()) out.primerError = err.Texto();
      }
    }
    out.sentenciasPropias = sentenciasPropias() - propiasAntes;
    const Sentencias servidorDespues = SentenciasServidor(db);
    out.servidor = {servidorDespues.ejecutadas - servidorAntes.ejecutadas,
                    servidorDespues.rollbacks - servidorAntes.rollbacks};
  } catch (const ErrorBD& err) {
    ++out.errores;
    if (out.primerError.isEmpty()) out.primerError = err.Texto();
    if (!enMarcha) salida.arrive_and_wait();
  }
  CerrarConexion(nombre);
}

double Percentil(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t rango = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size())));
  return v[std::clamp<size_t>(rango, 1, v.size()) - 1];
}

// Runs one scenario on a fresh database; prints its line and returns whether it was sound.
bool Correr(const QSqlDatabase& admin, const Servidor& s, const QString& esquema, const Escenario& esc) {
  const QDate dia = QDate::currentDate();
  const int cupo = CupoPara(esc);
  CrearDia(admin, s.base, esquema, dia, cupo, std::max(0, esc.vendidosAntes));
  // A table of another engine is not replicated: the quota rows stop conflicting across nodes.
  if (s.sinTurno) EjecutarSql(admin, QStringLiteral("ALTER TABLE cupo_venta ENGINE=MEMORY"));
  const long long reejecutadasAntes = Reejecutadas(s);

  // Where the time goes when it goes: lock waits on the horse rows, deadlocks, round trips
  // (a prepared statement is a prepare and an execute), and the CPU of both ends.
  const QStringList globales{QStringLiteral("Innodb_row_lock_waits"), QStringLiteral("Innodb_row_lock_time"),
                             QStringLiteral("Innodb_deadlocks"), QStringLiteral("Com_stmt_prepare")};
  const auto globalAntes = Estado(admin, QStringLiteral("GLOBAL"), globales);
  const double cpuServidorAntes = s.pidServidor > 0 ? CpuMs(s.pidServidor) : -1;
  const double cpuPropiaAntes = CpuMs(QCoreApplication::applicationPid());

  std::vector<Ventana> ventanas(static_cast<size_t>(esc.ventanas));
  std::latch salida(esc.ventanas);
  std::vector<std::thread> hilos;
  for (int i = 0; i < esc.ventanas; ++i)
    hilos.emplace_back(VentanaDeVenta, std::cref(s), i, std::cref(esc), std::ref(salida), std::ref(ventanas[i]));
  for (auto& h : hilos) h.join();
  const double cpuPropia = CpuMs(QCoreApplication::applicationPid()) - cpuPropiaAntes;
  const double cpuServidor = cpuServidorAntes >= 0 ? CpuMs(s.pidServidor) - cpuServidorAntes : -1;
  auto global = Estado(admin, QStringLiteral("GLOBAL"), globales);
  for (auto it = global.begin(); it != global.end(); ++it) it.value() -= globalAntes.value(it.key());

  Ventana total;
  bool cuentaCoincide = true;
  for (const Ventana& v : ventanas) {
    total.ms.insert(total.ms.end(), v.ms.begin(), v.ms.end());
    total.sentencias.insert(total.sentencias.end(), v.sentencias.begin(), v.sentencias.end());
    total.vendidos += v.vendidos;
    total.rechazados += v.rechazados;
    total.rechazadosAlConfirmar += v.rechazadosAlConfirmar;
    total.errores += v.errores;
    for (auto it = v.rechazos.begin(); it != v.rechazos.end(); ++it) total.rechazos[it.key()] += it.value();
    if (total.primerError.isEmpty()) total.primerError = v.primerError;
    total.sentenciasPropias += v.sentenciasPropias;
    total.servidor.ejecutadas += v.servidor.ejecutadas;
    total.servidor.rollbacks += v.servidor.rollbacks;
    if (v.sentenciasPropias < v.servidor.ejecutadas ||
        v.sentenciasPropias > v.servidor.ejecutadas + v.servidor.rollbacks)
      cuentaCoincide = false;
  }

  const QVariantList delGrupo{kGrupo, dia};
  // The windows' own tickets: not the day's earlier ones of the sold_before lines.
  const int guardados = ValorUnico(admin, QStringLiteral("SELECT COUNT(*) FROM ma_principal WHERE grupo = ? AND fecha = ? "
                                                         "AND taquilla <> 'antes'"),
                                   delGrupo)
                            .toInt();
  const int incompletos =
      ValorUnico(admin,
                 QStringLiteral("SELECT COUNT(*) FROM ma_principal WHERE grupo = ? AND fecha = ? AND "
                                "(nu_boleto = '' OR llave1 = '0' OR llave2 = '0' OR llave3 = '0')"),
                 delGrupo)
          .toInt();
  const long long duplicados =
      ValorUnico(admin, QStringLiteral("SELECT COALESCE(SUM(n - 1), 0) FROM (SELECT COUNT(*) AS n FROM ma_principal "
                                       "WHERE nu_boleto <> '' GROUP BY nu_boleto HAVING n > 1) d"))
          .toLongLong();
  long long excedido = 0;
  int llenas = 0;
  {
    // Tables for the table games, money for Los Puestos: what each quota counts.
    Consulta q(admin, QStringLiteral("SELECT SUM(IF(id_juego = 3, monto, tablas)) AS vendido FROM ma_principal "
                                     "WHERE grupo = ? AND fecha = ? AND carrera = ? GROUP BY id_juego, id_moneda, caballo"));
    q.Con({kGrupo, dia, kCarrera}).Ejecutar();
    while (q.Siguiente()) {
      const long long vendido = std::llround(q.Valor(QStringLiteral("vendido")).toDouble());
      excedido += std::max(0LL, vendido - cupo);
      if (vendido >= cupo) ++llenas;
    }
  }

  const int sentencias = total.sentencias.empty() ? 0 : *std::max_element(total.sentencias.begin(), total.sentencias.end());
  const QByteArray antes =
      esc.vendidosAntes >= 0 ? QStringLiteral(" sold_before=%1").arg(esc.vendidosAntes).toLatin1() : QByteArray();
  QByteArray cluster;
  if (!s.nodos.isEmpty()) {
    const long long reejecutadas = Reejecutadas(s) - reejecutadasAntes;
    cluster = QStringLiteral(" nodes=%1 quota_row=%2 reruns=%3 rerun_share=%4%")
                  .arg(s.nodos.size())
                  .arg(s.sinTurno ? QStringLiteral("off") : QStringLiteral("on"))
                  .arg(reejecutadas)
                  .arg(total.vendidos + total.rechazados > 0
                           ? 100.0 * double(reejecutadas) / double(total.vendidos + total.rechazados)
                           : 0.0,
                       0, 'f', 1)
                  .toLatin1();
  }
  std::printf("sale %swindows=%d%s sales=%d statements=%d p50_ms=%.2f p99_ms=%.2f overrun=%lld duplicates=%lld%s\n",
              esc.puestos ? "game=3 " : "", esc.ventanas, antes.constData(), total.vendidos, sentencias, Percentil(total.ms, 0.50), Percentil(total.ms, 0.99), excedido,
              duplicados, cluster.constData());
  std::fflush(stdout);

  const int jugadas = esc.ventanas * esc.intentos;
  double media = 0;
  for (int n : total.sentencias) media += n;
  if (!total.sentencias.empty()) media /= static_cast<double>(total.sentencias.size());
  std::fprintf(stderr, "  plays=%d refused=%d (at confirmation %d) errors=%d quota=%d full=%d/%d statements_mean=%.2f "
               "max_ms=%.2f\n",
               jugadas, total.rechazados, total.rechazadosAlConfirmar, total.errores, cupo, llenas,
               esc.puestos ? kCaballos * 2 : kCeldas, media,
               total.ms.empty() ? 0.0 : *std::max_element(total.ms.begin(), total.ms.end()));
  std::fprintf(stderr,
               "  per play: server_statements=%.2f prepares=%.2f rollbacks=%.3f client_cpu_ms=%.3f "
               "server_cpu_ms=%.3f; row_lock_waits=%lld row_lock_ms=%lld deadlocks=%lld\n",
               static_cast<double>(total.servidor.ejecutadas) / jugadas,
               static_cast<double>(global.value(QStringLiteral("Com_stmt_prepare"))) / jugadas,
               static_cast<double>(total.servidor.rollbacks) / jugadas, cpuPropia / jugadas,
               cpuServidor / jugadas, global.value(QStringLiteral("Innodb_row_lock_waits")),
               global.value(QStringLiteral("Innodb_row_lock_time")), global.value(QStringLiteral("Innodb_deadlocks")));
  for (auto it = total.rechazos.begin(); it != total.rechazos.end(); ++it)
    std::fprintf(stderr, "  refused %d: %s\n", it.value(), qPrintable(it.key()));

  bool sano = true;
  auto falla = [&](const QString& texto) {
    std::fprintf(stderr, "  FAULT: %s\n", qPrintable(texto));
    sano = false;
  };
  if (total.errores) falla(QStringLiteral("%1 plays ended on a database error; first: %2").arg(total.errores).arg(total.primerError));
  // Without the quota rows on a cluster the overruns are what the run is there to show.
  if (excedido && s.sinTurno)
    std::fprintf(stderr, "  without the quota rows: %lld sold beyond the quotas\n", excedido);
  else if (excedido)
    falla(QStringLiteral("%1 tables sold beyond the quotas").arg(excedido));
  if (duplicados) falla(QStringLiteral("%1 repeated ticket codes").arg(duplicados));
  if (guardados != total.vendidos)
    falla(QStringLiteral("%1 tickets stored for %2 sales reported").arg(guardados).arg(total.vendidos));
  if (incompletos) falla(QStringLiteral("%1 tickets without their code or keys").arg(incompletos));
  // A cluster rolls back the loser of a certification conflict itself, behind the client's
  // counters: the comparison only holds on a single server.
  if (!cuentaCoincide && s.nodos.isEmpty())
    falla(QStringLiteral("the sale counted %1 statements, the server ran %2 and %3 rollbacks")
              .arg(total.sentenciasPropias)
              .arg(total.servidor.ejecutadas)
              .arg(total.servidor.rollbacks));
  return sano;
}

// The machine's limit: N windows writing the smallest transaction a sale could be, as fast as
// they can, each on its own connection.
void Piso(const QSqlDatabase& admin, const Servidor& s, int ventanas, int escrituras) {
  EjecutarSql(admin, QStringLiteral("DROP TABLE IF EXISTS piso"));
  EjecutarSql(admin, QStringLiteral("CREATE TABLE piso LIKE ma_principal"));
  std::vector<std::vector<double>> tiempos(static_cast<size_t>(ventanas));
  std::latch salida(ventanas);
  std::vector<std::thread> hilos;
  for (int i = 0; i < ventanas; ++i)
    hilos.emplace_back([&, i] {
      const QString nombre = QStringLiteral("piso_%1").arg(i);
      {
        QString error;
        const bool abierta = AbrirConexion(nombre, s.host, s.port, s.base, s.user, s.password, &error);
        salida.arrive_and_wait();
        if (!abierta) return;
        QSqlDatabase db = QSqlDatabase::database(nombre, false);
        for (int n = 0; n < escrituras; ++n) {
          const auto t0 = std::chrono::steady_clock::now();
          Transaccion t(db);
          EjecutarSql(db,
                      QStringLiteral("INSERT INTO piso VALUES (NULL,1,?,10,1,0,?,'G1','10:00:00',CURDATE(),0,'',0,'',1,1,"
                                     "'0','0','0','0')"),
                      {1 + n % kCaballos, nombre});
          t.Confirmar();
          tiempos[static_cast<size_t>(i)].push_back(
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
      }
      CerrarConexion(nombre);
    });
  for (auto& h : hilos) h.join();
  std::vector<double> todos;
  for (const auto& v : tiempos) todos.insert(todos.end(), v.begin(), v.end());
  std::printf("floor windows=%d p50_ms=%.2f p99_ms=%.2f\n", ventanas, Percentil(todos, 0.50), Percentil(todos, 0.99));
  std::fflush(stdout);
  EjecutarSql(admin, QStringLiteral("DROP TABLE piso"));
}

// One table sale as the replaced program ran it: every statement on its own, no transaction,
// no lock, the serial read back as the window's highest. Returns true when it sold.
bool VentaOriginal(const QSqlDatabase& db, const QString& taquilla, int caballo, int tablas, int juego, int moneda) {
  const ColumnasCaballo col = ColumnasDe(juego, moneda);
  const Configuracion k = LeerConfiguracion(db);
  auto leerCaballo = [&](const QString& estado) {
    Consulta q(db, QStringLiteral("SELECT * FROM carreras WHERE carrera = ? AND fecha = ?"));
    q.Con({k.carrera, k.fecha}).Ejecutar();
    for (int i = 0; q.Siguiente(); ++i)
      if (i == caballo - 1)
        return std::tuple(q.Entero(col.retirado), q.Real(col.limite), q.Entero(estado), q.Real(col.valor));
    return std::tuple(0, 0.0, 0, 0.0);
  };
  const auto [retirado, limite, estado, valor] = leerCaballo(col.estado);
  if (retirado == 1 || estado == 1) return false;
  double vendido = ValorUnico(db,
                              QStringLiteral("SELECT SUM(tablas) FROM ma_principal WHERE caballo = ? AND carrera = ? AND "
                                             "fecha = ? AND grupo = ? AND id_juego = ? AND id_moneda = ?"),
                              {caballo, k.carrera, k.fecha, kGrupo, juego, moneda})
                       .toDouble();
  if (vendido <= 1) vendido = 0;
  double cuota = limite;
  const int opcion = juego == kTablaDinamica ? k.cupo_td_opcion : k.cupo_tf_opcion;
  if (opcion != 0) {
    Consulta q(db, QStringLiteral("SELECT * FROM %1 WHERE ch = ? AND id_moneda = ?")
                       .arg(juego == kTablaDinamica ? QStringLiteral("venta_cupo_td") : QStringLiteral("venta_cupo_tf")));
    q.Con({kGrupo, moneda}).Ejecutar();
    if (q.Siguiente()) cuota = q.Real(QStringLiteral("cab%1").arg(caballo));
  }
  if (vendido + tablas > cuota) return false;
  // The clerk's Yes; then the re-read of the horse and the settings, and the ticket.
  const auto [retirado2, limite2, estado2, valor2] = leerCaballo(col.estadoRecheck);
  Q_UNUSED(limite2);
  if (retirado2 == 1 || estado2 == 1 || valor2 != valor) return false;
  const Configuracion k2 = LeerConfiguracion(db);
  EjecutarSql(db, QStringLiteral("INSERT INTO ma_principal VALUES (NULL,?,?,?,?,0,?,?,?,?,0,'',0,'',?,?,'0','0','0','0')"),
              {k2.carrera, caballo, TextoMonto(valor * tablas), tablas, taquilla, kGrupo,
               QTime::currentTime().toString(QStringLiteral("HH:mm:ss")), k2.fecha, juego, moneda});
  const qulonglong numero =
      ValorUnico(db, QStringLiteral("SELECT numero FROM ma_principal WHERE taquilla = ? AND fecha = ? ORDER BY numero DESC LIMIT 1"),
                 {taquilla, k2.fecha})
          .toULongLong();
  const QString codigo = CodigoBoleto(juego, k2.fecha, numero);
  const Llaves l = CalcularLlaves(codigo, caballo, valor * tablas, k2.carrera, kGrupo);
  EjecutarSql(db, QStringLiteral("UPDATE ma_principal SET nu_boleto = ?, llave1 = ?, llave2 = ?, llave3 = ? WHERE taquilla = ? "
                                 "AND numero = ? LIMIT 1"),
              {codigo, l.llave1, l.llave2, l.llave3, taquilla, numero});
  return true;
}

// The replaced program's sale under the same load as a sale scenario: what it overran.
void Original(const QSqlDatabase& admin, const Servidor& s, const QString& esquema, const Escenario& esc) {
  const QDate dia = QDate::currentDate();
  const int cupo = CupoPara(esc);
  CrearDia(admin, s.base, esquema, dia, cupo);
  std::vector<std::vector<double>> tiempos(static_cast<size_t>(esc.ventanas));
  std::atomic<int> vendidos{0}, errores{0};
  std::latch salida(esc.ventanas);
  std::vector<std::thread> hilos;
  for (int i = 0; i < esc.ventanas; ++i)
    hilos.emplace_back([&, i] {
      const QString nombre = QStringLiteral("original_%1").arg(i);
      {
        QString error;
        const bool abierta = AbrirConexion(nombre, s.host, s.port, s.base, s.user, s.password, &error);
        salida.arrive_and_wait();
        if (!abierta) {
          ++errores;
          return;
        }
        QSqlDatabase db = QSqlDatabase::database(nombre, false);
        // Plain autocommit, as the replaced program ran: every statement commits by itself.
        QSqlQuery(db).exec(QStringLiteral("SET autocommit = 1"));
        std::mt19937 azar(7919u * static_cast<unsigned>(i + 1));
        std::uniform_int_distribution<int> caballo(1, kCaballos), tablas(1, 3), dos(1, 2);
        const QString taquilla = QStringLiteral("taq%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        for (int n = 0; n < esc.intentos; ++n) {
          const int moneda = dos(azar);
          const int c = caballo(azar), t = tablas(azar), juego = dos(azar);
          try {
            const auto t0 = std::chrono::steady_clock::now();
            if (VentaOriginal(db, taquilla, c, t, juego, moneda)) {
              ++vendidos;
              tiempos[static_cast<size_t>(i)].push_back(
                  std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            }
          } catch (const ErrorBD&) {
            ++errores;
          }
        }
      }
      CerrarConexion(nombre);
    });
  for (auto& h : hilos) h.join();
  long long excedido = 0;
  {
    Consulta q(admin, QStringLiteral("SELECT SUM(tablas) AS vendido FROM ma_principal WHERE grupo = ? AND fecha = ? "
                                     "AND carrera = ? GROUP BY id_juego, id_moneda, caballo"));
    q.Con({kGrupo, dia, kCarrera}).Ejecutar();
    while (q.Siguiente()) excedido += std::max(0LL, std::llround(q.Valor(QStringLiteral("vendido")).toDouble()) - cupo);
  }
  std::vector<double> todos;
  for (const auto& v : tiempos) todos.insert(todos.end(), v.begin(), v.end());
  std::printf("original windows=%d sales=%d overrun=%lld p50_ms=%.2f p99_ms=%.2f\n", esc.ventanas, vendidos.load(),
              excedido, Percentil(todos, 0.50), Percentil(todos, 0.99));
  if (errores) std::fprintf(stderr, "  original: %d plays ended on a database error\n", errores.load());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser opciones;
  opciones.setApplicationDescription(QStringLiteral("Table sale from check to commit against a MariaDB server."));
  opciones.addHelpOption();
  const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("Server address."), QStringLiteral("host"),
                                QStringLiteral("127.0.0.1"));
  const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Server port."), QStringLiteral("port"),
                                QStringLiteral("3306"));
  const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("Account."), QStringLiteral("user"),
                                QStringLiteral("velmora"));
  const QCommandLineOption password(QStringLiteral("password"), QStringLiteral("Password."), QStringLiteral("password"),
                                    QStringLiteral("velmora"));
  const QCommandLineOption database(QStringLiteral("database"),
                                    QStringLiteral("Database to create afresh for each scenario (dropped first!)."),
                                    QStringLiteral("name"), QStringLiteral("velmora_bench"));
  const QCommandLineOption schema(QStringLiteral("schema"), QStringLiteral("Central database script."),
                                  QStringLiteral("file"), QStringLiteral(VELMORA_SOURCE_DIR "/db/central.sql"));
  const QCommandLineOption scenarios(QStringLiteral("scenarios"),
                                     QStringLiteral("Comma-separated WINDOWS:PLAYS_PER_WINDOW."), QStringLiteral("list"),
                                     QStringLiteral("1:400,16:80"));
  const QCommandLineOption puestosScenarios(QStringLiteral("game3-scenarios"),
                                            QStringLiteral("Los Puestos scenarios, WINDOWS:PLAYS_PER_WINDOW."),
                                            QStringLiteral("list"), QStringLiteral("1:200,16:40"));
  const QCommandLineOption vendidosAntes(QStringLiteral("sold-before"),
                                         QStringLiteral("Tickets of the day already stored for the sold_before lines."),
                                         QStringLiteral("list"), QStringLiteral("0,200000"));
  const QCommandLineOption sinComparar(QStringLiteral("no-reference"),
                                       QStringLiteral("Skip the floor and original lines."));
  const QCommandLineOption nodos(QStringLiteral("nodes"),
                                 QStringLiteral("A cluster's servers, host:port,...: the windows are spread over them."),
                                 QStringLiteral("list"));
  const QCommandLineOption sinTurno(QStringLiteral("no-quota-row"),
                                    QStringLiteral("Keep the quota rows out of replication (to show the overruns)."));
  const QCommandLineOption serverPid(QStringLiteral("server-pid"),
                                     QStringLiteral("Process id of a local server, to report its CPU time."),
                                     QStringLiteral("pid"), QStringLiteral("0"));
  opciones.addOptions(
      {host, port, user, password, database, schema, scenarios, puestosScenarios, vendidosAntes, sinComparar, nodos,
       sinTurno, serverPid});
  opciones.process(app);

  Servidor s;
  s.host = opciones.value(host);
  s.port = opciones.value(port).toInt();
  s.user = opciones.value(user);
  s.password = opciones.value(password);
  s.base = opciones.value(database);
  s.pidServidor = opciones.value(serverPid).toLongLong();
  s.nodos = opciones.value(nodos).split(u',', Qt::SkipEmptyParts);
  s.sinTurno = opciones.isSet(sinTurno);

  std::vector<Escenario> escenarios;
  for (const bool puestos : {false, true}) {
    for (const QString& parte : opciones.value(puestos ? puestosScenarios : scenarios).split(u',', Qt::SkipEmptyParts)) {
      bool ok1 = false, ok2 = false;
      Escenario e{parte.section(u':', 0, 0).toInt(&ok1), parte.section(u':', 1, 1).toInt(&ok2), puestos};
      if (!ok1 || !ok2 || e.ventanas < 1 || e.intentos < 1) {
        std::fprintf(stderr, "bad scenario '%s' (want WINDOWS:PLAYS)\n", qPrintable(parte));
        return 2;
      }
      escenarios.push_back(e);
    }
  }
  for (const QString& parte : opciones.value(vendidosAntes).split(u',', Qt::SkipEmptyParts)) {
    bool ok = false;
    Escenario e{1, 400, false, parte.toInt(&ok)};
    if (!ok || e.vendidosAntes < 0) {
      std::fprintf(stderr, "bad --sold-before '%s'\n", qPrintable(parte));
      return 2;
    }
    escenarios.push_back(e);
  }

  QFile f(opciones.value(schema));
  if (!f.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s\n", qPrintable(f.fileName()));
    return 2;
  }
  const QString esquema = QString::fromUtf8(f.readAll());

  bool sano = true;
  {
    // Opened here, before any window thread, so the client library starts up once.
    QString error;
    if (!AbrirConexion(QStringLiteral("bench_admin"), s.host, s.port, QString(), s.user, s.password, &error)) {
      std::fprintf(stderr, "cannot connect to %s:%d: %s\n", qPrintable(s.host), s.port, qPrintable(error));
      return 2;
    }
    QSqlDatabase admin = QSqlDatabase::database(QStringLiteral("bench_admin"), false);
    try {
      if (!opciones.isSet(sinComparar)) {
        CrearDia(admin, s.base, esquema, QDate::currentDate(), 3);
        Piso(admin, s, 1, 400);
        Piso(admin, s, 16, 80);
      }
      for (const Escenario& e : escenarios) sano = Correr(admin, s, esquema, e) && sano;
      if (!opciones.isSet(sinComparar)) Original(admin, s, esquema, Escenario{16, 80});
      EjecutarSql(admin, QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(s.base));
    } catch (const ErrorBD& err) {
      std::fprintf(stderr, "database error: %s\n", qPrintable(err.Texto()));
      sano = false;
    }
  }
  CerrarConexion(QStringLiteral("bench_admin"));
  // Every window's connection keeps a bounded set of statements prepared on the server.
  std::printf("prepared max_per_connection=%d\n", PreparadasPorConexionMaximo());
  return sano ? 0 : 1;
}
