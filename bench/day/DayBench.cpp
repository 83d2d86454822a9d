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
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/Sql.h"
#include "day/DayFaults.h"
#include "day/DayInvariants.h"
#include "day/DayOffice.h"
#include "day/DaySetup.h"
#include "day/DayWindows.h"
#include "support/ServerOptions.h"
#include "support/WindowThreads.h"

using namespace velmora;
using namespace velmora::bench;

namespace {

void Linea(const char* op, const std::vector<double>& ms) {
  std::printf("day op=%s count=%zu p50_ms=%.2f p99_ms=%.2f\n", op, ms.size(), Percentil(ms, 0.50), Percentil(ms, 0.99));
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
  if (par.caos) proxies = PonerProxies(par, c.terminal);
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
  // The windows, the supervisors, the display and the administration start with the day's clock.
  Hilos hilos(kVentanas + kSupervisores + 2, true);
  for (int i = 0; i < kVentanas; ++i)
    hilos.Lanzar([&, i](std::latch& salida) { CorrerTaquilla(c, i, salida, taquillas[size_t(i)]); });
  for (int i = 0; i < kSupervisores; ++i)
    hilos.Lanzar([&, i](std::latch& salida) { CorrerSupervisor(c, i, salida, consolas[size_t(i)]); });
  hilos.Lanzar([&](std::latch& salida) { CorrerPantalla(c, salida, consolas[kSupervisores]); });
  hilos.Lanzar([&](std::latch& salida) { CorrerAdministracion(c, par, salida, administracion); });
  c.inicio = Tiempo::now();
  hilos.Salida().arrive_and_wait();
  c.inicio = Tiempo::now();

  bool sano = true;
  auto falla = [&](const QString& texto) {
    std::fprintf(stderr, "  FAULT: %s\n", qPrintable(texto));
    sano = false;
  };

  std::vector<Caida> caidas;
  if (par.caos) caidas = JugarCaidas(c, par, proxies, admin, falla);
  // The day lasts until the windows have had a while on the last server (node) that came back.
  const double hasta = std::max<double>(par.segundos, caidas.empty() ? 0.0 : caidas.back().vuelta + 10);
  // Its last seconds: the office archives the day and turns it while the windows sell.
  while (c.Segundos() < hasta - 3 && !c.abandonar) Dormir(100);
  c.soloVenta = true;
  while (c.Segundos() < hasta && !c.abandonar) Dormir(100);
  c.fin = true;
  hilos.Esperar();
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
  const OpcionesServidor servidor(opciones, QStringLiteral("velmora_bench_dia"),
                                  QStringLiteral("Database to create afresh (dropped first!)."));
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
  par.servidor = servidor.Datos();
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
  const std::optional<QString> esquema = servidor.Esquema();
  if (!esquema) return 2;
  par.esquema = *esquema;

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
