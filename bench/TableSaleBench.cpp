// The sales from check to commit against a real server: N selling windows, each on its own
// connection and thread, sell 1-3 tables on random horses, table games and currencies of one
// race (or, in the Los Puestos scenarios, 10-30 in money on random horses and currencies)
// until the quotas fill. One line per scenario on stdout:
//
//   sale windows=N sales=K statements=S p50_ms=X p99_ms=Y overrun=0 duplicates=0
//   sale game=3 windows=N sales=K statements=S p50_ms=X p99_ms=Y overrun=0 duplicates=0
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
#include "core/Reloj.h"
#include "core/Sql.h"
#include "sales/PuestosSale.h"
#include "sales/TableSale.h"
#include "session/Sesion.h"

using namespace velmora;

namespace {

struct Servidor {
  QString host, user, password, base;
  int port = 3306;
  qint64 pidServidor = 0;  // for its CPU time, when it runs on this machine
};

struct Escenario {
  int ventanas = 1;
  int intentos = 0;  // plays each window tries
  bool puestos = false;  // Los Puestos instead of the table games
};

constexpr int kCarrera = 1;
constexpr int kCaballos = 14;
constexpr int kCeldas = kCaballos * 2 * 2;  // horse x game x currency
constexpr int kBoletosDeFondo = 20000;
const QString kGrupo = QStringLiteral("G1");

// Quotas sized to the demand: about 70% of the tables the windows try to sell fit, so every
// scenario runs into full horses while the race is still busy.
int CupoPara(const Escenario& e) {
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
void CrearDia(const QSqlDatabase& admin, const QString& base, const QString& esquema, const QDate& dia, int cupo) {
  EjecutarSql(admin, QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(base));
  EjecutarSql(admin, QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(base));
  EjecutarSql(admin, QStringLiteral("USE `%1`").arg(base));
  EjecutarScript(admin, esquema);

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
    if (!AbrirConexion(nombre, s.host, s.port, s.base, s.user, s.password, &error))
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
  CrearDia(admin, s.base, esquema, dia, cupo);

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
  const int guardados = ValorUnico(admin, QStringLiteral("SELECT COUNT(*) FROM ma_principal WHERE grupo = ? AND fecha = ?"),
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
  std::printf("sale %swindows=%d sales=%d statements=%d p50_ms=%.2f p99_ms=%.2f overrun=%lld duplicates=%lld\n",
              esc.puestos ? "game=3 " : "", esc.ventanas, total.vendidos, sentencias, Percentil(total.ms, 0.50), Percentil(total.ms, 0.99), excedido,
              duplicados);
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
  if (excedido) falla(QStringLiteral("%1 tables sold beyond the quotas").arg(excedido));
  if (duplicados) falla(QStringLiteral("%1 repeated ticket codes").arg(duplicados));
  if (guardados != total.vendidos)
    falla(QStringLiteral("%1 tickets stored for %2 sales reported").arg(guardados).arg(total.vendidos));
  if (incompletos) falla(QStringLiteral("%1 tickets without their code or keys").arg(incompletos));
  if (!cuentaCoincide)
    falla(QStringLiteral("the sale counted %1 statements, the server ran %2 and %3 rollbacks")
              .arg(total.sentenciasPropias)
              .arg(total.servidor.ejecutadas)
              .arg(total.servidor.rollbacks));
  return sano;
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
  const QCommandLineOption serverPid(QStringLiteral("server-pid"),
                                     QStringLiteral("Process id of a local server, to report its CPU time."),
                                     QStringLiteral("pid"), QStringLiteral("0"));
  opciones.addOptions({host, port, user, password, database, schema, scenarios, puestosScenarios, serverPid});
  opciones.process(app);

  Servidor s;
  s.host = opciones.value(host);
  s.port = opciones.value(port).toInt();
  s.user = opciones.value(user);
  s.password = opciones.value(password);
  s.base = opciones.value(database);
  s.pidServidor = opciones.value(serverPid).toLongLong();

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
      for (const Escenario& e : escenarios) sano = Correr(admin, s, esquema, e) && sano;
      EjecutarSql(admin, QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(s.base));
    } catch (const ErrorBD& err) {
      std::fprintf(stderr, "database error: %s\n", qPrintable(err.Texto()));
      sano = false;
    }
  }
  CerrarConexion(QStringLiteral("bench_admin"));
  return sano ? 0 : 1;
}
