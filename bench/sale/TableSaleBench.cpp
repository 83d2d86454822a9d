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
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <latch>
#include <random>
#include <variant>
#include <vector>

#include "core/Codes.h"
#include "core/Configuracion.h"
#include "core/Reloj.h"
#include "core/Sql.h"
#include "sale/SaleBaselines.h"
#include "sale/SaleDay.h"
#include "sales/PuestosSale.h"
#include "sales/TableSale.h"
#include "sales/TicketIssue.h"
#include "session/Sesion.h"
#include "support/ServerOptions.h"
#include "support/WindowThreads.h"

using namespace velmora;
using namespace velmora::bench;

namespace {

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
        const auto t0 = Tiempo::now();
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
        const auto t1 = Tiempo::now();
        if (std::holds_alternative<VentaHecha>(c)) {
          ++out.vendidos;
          out.ms.push_back(Ms(t0, t1));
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
  EnVentanas(esc.ventanas,
             [&](int i, std::latch& salida) { VentanaDeVenta(s, i, esc, salida, ventanas[size_t(i)]); });
  const double cpuPropia = CpuMs(QCoreApplication::applicationPid()) - cpuPropiaAntes;
  const double cpuServidor = cpuServidorAntes >= 0 ? CpuMs(s.pidServidor) - cpuServidorAntes : -1;
  auto global = Estado(admin, QStringLiteral("GLOBAL"), globales);
  for (auto it = global.begin(); it != global.end(); ++it) it.value() -= globalAntes.value(it.key());

  Ventana total;
  bool cuentaCoincide = true;
  for (const Ventana& v : ventanas) {
    Juntar(total.ms, v.ms);
    Juntar(total.sentencias, v.sentencias);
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

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser opciones;
  opciones.setApplicationDescription(QStringLiteral("Table sale from check to commit against a MariaDB server."));
  opciones.addHelpOption();
  const OpcionesServidor servidor(opciones, QStringLiteral("velmora_bench"),
                                  QStringLiteral("Database to create afresh for each scenario (dropped first!)."));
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
  opciones.addOptions({scenarios, puestosScenarios, vendidosAntes, sinComparar, nodos, sinTurno, serverPid});
  opciones.process(app);

  Servidor s;
  const DatosServidor datos = servidor.Datos();
  s.host = datos.host;
  s.port = datos.port;
  s.user = datos.user;
  s.password = datos.password;
  s.base = datos.database;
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

  const std::optional<QString> leido = servidor.Esquema();
  if (!leido) return 2;
  const QString& esquema = *leido;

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
