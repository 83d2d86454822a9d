/*
 * Runs two reference measurements beside the sale benchmark on the same server. Piso times the
 * smallest transactional insert into a scratch copy of the ticket table. Original replays the old
 * statement-by-statement sale in autocommit. In both, each thread that EnVentanas starts opens its
 * own connection and then waits on the shared latch before it writes. Afterwards the per-window
 * latency vectors are merged with Juntos and printed as p50 and p99. Original also reads back,
 * through the admin connection, how far each horse, game and currency cell went past its quota.
 */
#include "sale/SaleBaselines.h"

#include <QSqlQuery>
#include <QTime>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <random>
#include <tuple>
#include <vector>

#include "core/Codes.h"
#include "core/Configuracion.h"
#include "core/Formats.h"
#include "core/Sql.h"
#include "domain/HorseColumns.h"
#include "domain/TicketCode.h"
#include "support/WindowThreads.h"

namespace velmora::bench {
namespace {

// One table sale as the replaced program ran it: every statement on its own, no transaction,
// no lock, the serial read back as the window's highest. Returns true when it sold.
bool VentaOriginal(const QSqlDatabase& db, const QString& taquilla, int caballo, int tablas, int juego, int moneda) {
  // Which columns hold the withdrawn flag, limit, state and price depends on game and currency, so
  // one query shape serves all four combinations.
  const ColumnasCaballo col = ColumnasDe(juego, moneda);
  const Configuracion k = LeerConfiguracion(db);
  // Picks the horse by its position among the rows returned, so horse 3 is the third row read.
  // With fewer rows all four values come back zero, and a zero limit refuses at the quota check
  // unless a quota row replaces it.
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
  // A sum of 1 or less counts as nothing sold. With a quota of 3, one table sold and three asked
  // gives 0 + 3, which is not above 3, so the sale goes on.
  if (vendido <= 1) vendido = 0;
  double cuota = limite;
  const int opcion = juego == kTablaDinamica ? k.cupo_td_opcion : k.cupo_tf_opcion;
  // Option 0 keeps the horse row's limit. Any other value reads the game's per-group quota table,
  // column cabN for horse N, and without a row for the group and currency the limit stays.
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
  // A price change between the two reads refuses the sale. The limit is read again but unused, and
  // the quota sum is not taken again.
  if (retirado2 == 1 || estado2 == 1 || valor2 != valor) return false;
  // The settings are read again, so the insert carries the race and date current at this moment.
  const Configuracion k2 = LeerConfiguracion(db);
  // Values go by position in ma_principal's column order. The amount is price times tables, for
  // example 20 × 3 = 60.
  EjecutarSql(db, QStringLiteral("INSERT INTO ma_principal VALUES (NULL,?,?,?,?,0,?,?,?,?,0,'',0,'',?,?,'0','0','0','0')"),
              {k2.carrera, caballo, TextoMonto(valor * tablas), tablas, taquilla, kGrupo,
               QTime::currentTime().toString(QStringLiteral("HH:mm:ss")), k2.fecha, juego, moneda});
  // The serial is this window's highest numero for the date, taken from a fresh query rather than
  // from the insert.
  const qulonglong numero =
      ValorUnico(db, QStringLiteral("SELECT numero FROM ma_principal WHERE taquilla = ? AND fecha = ? ORDER BY numero DESC LIMIT 1"),
                 {taquilla, k2.fecha})
          .toULongLong();
  const QString codigo = CodigoBoleto(juego, k2.fecha, numero);
  const Llaves l = CalcularLlaves(codigo, caballo, valor * tablas, k2.carrera, kGrupo);
  // Until this update runs, the inserted row exists without its code and keys.
  EjecutarSql(db, QStringLiteral("UPDATE ma_principal SET nu_boleto = ?, llave1 = ?, llave2 = ?, llave3 = ? WHERE taquilla = ? "
                                 "AND numero = ? LIMIT 1"),
              {codigo, l.llave1, l.llave2, l.llave3, taquilla, numero});
  return true;
}

}  // namespace

void Piso(const QSqlDatabase& admin, const Servidor& s, int ventanas, int escrituras) {
  // Recreated each call with ma_principal's structure, so every run starts on an empty table.
  EjecutarSql(admin, QStringLiteral("DROP TABLE IF EXISTS piso"));
  EjecutarSql(admin, QStringLiteral("CREATE TABLE piso LIKE ma_principal"));
  // One vector per window, so threads push timings without sharing a container.
  std::vector<std::vector<double>> tiempos(static_cast<size_t>(ventanas));
  EnVentanas(ventanas, [&](int i, std::latch& salida) {
    const QString nombre = QStringLiteral("piso_%1").arg(i);
    ConexionPropia conexion(nombre, s.host, s.port, s.base, s.user, s.password);
    salida.arrive_and_wait();
    // A window that failed to connect has still arrived at the latch, so the others are not held
    // waiting; it just records nothing.
    if (!conexion.Abierta()) return;
    QSqlDatabase db = conexion.Db();
    for (int n = 0; n < escrituras; ++n) {
      const auto t0 = Tiempo::now();
      // Each row is its own transaction, timed from before the begin to after the commit.
      Transaccion t(db);
      EjecutarSql(db,
                  QStringLiteral("INSERT INTO piso VALUES (NULL,1,?,10,1,0,?,'G1','10:00:00',CURDATE(),0,'',0,'',1,1,"
                                 "'0','0','0','0')"),
                  {1 + n % kCaballos, nombre});
      t.Confirmar();
      tiempos[static_cast<size_t>(i)].push_back(Ms(t0, Tiempo::now()));
    }
  });
  const std::vector<double> todos = Juntos(tiempos);
  std::printf("floor windows=%d p50_ms=%.2f p99_ms=%.2f\n", ventanas, Percentil(todos, 0.50), Percentil(todos, 0.99));
  std::fflush(stdout);
  EjecutarSql(admin, QStringLiteral("DROP TABLE piso"));
}

void Original(const QSqlDatabase& admin, const Servidor& s, const QString& esquema, const Escenario& esc) {
  const QDate dia = QDate::currentDate();
  const int cupo = CupoPara(esc);
  CrearDia(admin, s.base, esquema, dia, cupo);
  std::vector<std::vector<double>> tiempos(static_cast<size_t>(esc.ventanas));
  std::atomic<int> vendidos{0}, errores{0};
  EnVentanas(esc.ventanas, [&](int i, std::latch& salida) {
    ConexionPropia conexion(QStringLiteral("original_%1").arg(i), s.host, s.port, s.base, s.user, s.password);
    salida.arrive_and_wait();
    if (!conexion.Abierta()) {
      ++errores;
      return;
    }
    QSqlDatabase db = conexion.Db();
    // Plain autocommit, as the replaced program ran: every statement commits by itself.
    QSqlQuery(db).exec(QStringLiteral("SET autocommit = 1"));
    // Same seed and draw order as the table sale's windows, so window i here tries the same plays
    // as window i there.
    std::mt19937 azar(7919u * static_cast<unsigned>(i + 1));
    std::uniform_int_distribution<int> caballo(1, kCaballos), tablas(1, 3), dos(1, 2);
    // Window 0 sells as taq01, window 9 as taq10.
    const QString taquilla = QStringLiteral("taq%1").arg(i + 1, 2, 10, QLatin1Char('0'));
    for (int n = 0; n < esc.intentos; ++n) {
      const int moneda = dos(azar);
      const int c = caballo(azar), t = tablas(azar), juego = dos(azar);
      try {
        const auto t0 = Tiempo::now();
        // Only sales are timed; refusals leave no entry.
        if (VentaOriginal(db, taquilla, c, t, juego, moneda)) {
          ++vendidos;
          tiempos[static_cast<size_t>(i)].push_back(Ms(t0, Tiempo::now()));
        }
      } catch (const ErrorBD&) {
        ++errores;
      }
    }
  });
  long long excedido = 0;
  {
    // A cell selling 33 tables against a quota of 30 adds 3 to the overrun, and cells under quota
    // add nothing.
    Consulta q(admin, QStringLiteral("SELECT SUM(tablas) AS vendido FROM ma_principal WHERE grupo = ? AND fecha = ? "
                                     "AND carrera = ? GROUP BY id_juego, id_moneda, caballo"));
    q.Con({kGrupo, dia, kCarrera}).Ejecutar();
    while (q.Siguiente()) excedido += std::max(0LL, std::llround(q.Valor(QStringLiteral("vendido")).toDouble()) - cupo);
  }
  const std::vector<double> todos = Juntos(tiempos);
  std::printf("original windows=%d sales=%d overrun=%lld p50_ms=%.2f p99_ms=%.2f\n", esc.ventanas, vendidos.load(),
              excedido, Percentil(todos, 0.50), Percentil(todos, 0.99));
  if (errores) std::fprintf(stderr, "  original: %d plays ended on a database error\n", errores.load());
  std::fflush(stdout);
}

}  // namespace velmora::bench
