/*
 * Compares the finished day with the database and with what each window's journal says it sold and
 * paid, and fills one Comparacion of counters. VerificarOficina first counts what the office's
 * transactions missed. Verificar then checks quotas, loads every window's tickets from both
 * ma_principal and ventas through kBoletosDelDia (so d.hoy is bound twice for it), and matches
 * journal entries against them. It then rebuilds each window's summary per game and currency and
 * checks the archived day totals against d.totalesAntes. Every read goes through admin, and a
 * failed query throws ErrorBD.
 */
#include "day/DayInvariants.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>

#include "cash/DayTotals.h"
#include "core/Sql.h"
#include "domain/TicketCode.h"

namespace velmora::bench {
namespace {

// One ticket row as read. The brace initialisation below fills the fields by position, so their
// order must match the SELECT's columns; entero is left out there and is set afterwards.
struct Fila {
  qulonglong numero = 0;
  QString codigo, taquilla, grupo;
  QDate fecha;
  int carrera = 0, caballo = 0, tablas = 0, estatus = 0, juego = 0, moneda = 1;
  double monto = 0, cobrado = 0;
  QString llave1, llave2, llave3;
  bool entero = false;  // its code and keys are those of its row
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
  // For each race in bench_cierre, the day's tickets of that race now minus the count its closing
  // transaction stored, floored at 0 and summed. For example, a race closed with 120 tickets that
  // now has 123 adds 3. COALESCE gives 0 when no race was closed.
  v.vendidosTrasCierre = ValorUnico(admin,
                                    QStringLiteral("SELECT COALESCE(SUM(GREATEST(0, (SELECT COUNT(*) FROM (%1) b WHERE "
                                                   "b.carrera = x.carrera) - x.boletos)), 0) FROM bench_cierre x")
                                        .arg(kBoletosDelDia),
                                    {d.hoy, d.hoy})
                             .toInt();
  // DISTINCT keeps one row per race and winner, since carreras holds a row per horse and would
  // otherwise repeat each ticket. The first two binds belong to the union and the third to
  // carreras.fecha.
  v.ganadoresSinMarcar = ValorUnico(admin,
                                    QStringLiteral("SELECT COUNT(*) FROM (%1) b JOIN (SELECT DISTINCT carrera, win FROM "
                                                   "carreras WHERE fecha = ? AND win_ganadores = 1) r ON r.carrera = "
                                                   "b.carrera AND r.win = b.caballo WHERE b.estatus = 0")
                                        .arg(kBoletosDelDia),
                                    {d.hoy, d.hoy, d.hoy})
                             .toInt();
  // Only the retirado flag is checked here, not the other withdrawal columns.
  v.retiradosSinDevolver = ValorUnico(admin,
                                      QStringLiteral("SELECT COUNT(*) FROM (%1) b JOIN carreras h ON h.fecha = ? AND "
                                                     "h.carrera = b.carrera AND h.nu_caballo = b.caballo WHERE "
                                                     "b.estatus = 0 AND h.retirado = 1")
                                          .arg(kBoletosDelDia),
                                      {d.hoy, d.hoy, d.hoy})
                               .toInt();
  // Not limited to the windows' tickets. The business day is the fecha of the configuracion row
  // with the lowest id.
  v.fueraDelDia = ValorUnico(admin, QStringLiteral("SELECT COUNT(*) FROM ma_principal m JOIN configuracion c ON "
                                                   "c.id = (SELECT MIN(id) FROM configuracion) WHERE m.fecha <> c.fecha"))
                      .toInt();
}

}  // namespace

// taquillas is indexed by window from 0 to kVentanas - 1, so it must hold at least kVentanas
// results.
Comparacion Verificar(const QSqlDatabase& admin, const Parametros& par, const Dia& d,
                        const std::vector<ResultadoTaquilla>& taquillas) {
  Comparacion v;
  VerificarOficina(admin, d, v);
  // Tables (money for Los Puestos) sold per quota against that quota.
  {
    QSqlQuery q(admin);
    // Grouped per race, horse, group, game and currency. Game 3 sums monto and the others sum
    // tablas. The excess is rounded to whole units: with a quota of 50 and a sum of 53.4, llround
    // gives 3, and a sum under the quota adds nothing.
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
  // A window named taqN lands at index N-1.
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
      // The field values go in by position, following Fila's declaration order.
      Fila f{q.value(0).toULongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
             q.value(4).toDate(),      q.value(5).toInt(),    q.value(6).toInt(),    q.value(7).toInt(),
             q.value(8).toInt(),       q.value(9).toInt(),    q.value(10).toInt(),   q.value(11).toDouble(),
             q.value(12).toDouble(),   q.value(13).toString(), q.value(14).toString(), q.value(15).toString()};
      // Only the fields LlaveAlterada is given here are copied into the ticket record, together
      // with the group.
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
      // A live row's code must equal the one rebuilt from game, date and numero. An archived row
      // skips that test because its numero was assigned anew. Both kinds need unaltered keys.
      f.entero = (archivado || f.codigo == CodigoBoleto(f.juego, f.fecha, f.numero)) && !LlaveAlterada(b, f.grupo);
      if (!f.entero) ++v.medios;
      // mid(3) drops the "taq" prefix, so "taq7" gives 6. A name that does not parse gives -1 and
      // stays out of porTaquilla, though it is still kept in filas.
      const int t = f.taquilla.mid(3).toInt() - 1;
      if (t >= 0 && t < kVentanas) porTaquilla[size_t(t)].push_back(f);
      // Keyed by code, so a later row with the same code replaces an earlier one.
      filas.insert(f.codigo, f);
    }
    // Adds today's ma_principal rows with an empty code, from any window.
    v.medios += ValorUnico(admin, QStringLiteral("SELECT COUNT(*) FROM ma_principal WHERE fecha = ? AND nu_boleto = ''"),
                           {d.hoy})
                    .toInt();
  }

  // The journals against the tickets and payments stored.
  QSet<QString> dichosVendidos;
  // How many Pagado journal entries each code received, over all windows.
  QHash<QString, int> vecesPagado;
  for (int t = 0; t < kVentanas; ++t) {
    for (const Asiento& a : taquillas[size_t(t)].diario) {
      if (a.tipo == Asiento::Vendido) {
        ++v.dichosVendidos;
        dichosVendidos.insert(a.codigo);
        // Saved only if the stored row exists, is whole, belongs to this window's user, and
        // matches the game, the currency and the amount in cents. Anything else counts as lost.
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
  // A ghost is a stored ticket that no window's journal reported as sold.
  for (auto it = filas.constBegin(); it != filas.constEnd(); ++it)
    if (!dichosVendidos.contains(it.key())) ++v.fantasmas;
  // Each payment beyond the first counts, so a code paid three times adds 2.
  for (int n : vecesPagado) v.doblePago += std::max(0, n - 1);
  {
    QSqlQuery q(admin);
    // Paid means estatus 2 or 3. The ventas branch has no date filter, so archived rows of any day
    // count, and only one bind is needed.
    q.prepare(QStringLiteral("SELECT nu_boleto FROM ma_principal WHERE fecha = ? AND taquilla LIKE 'taq%' AND "
                             "estatus IN (2, 3) UNION ALL SELECT nu_boleto FROM ventas WHERE taquilla LIKE 'taq%' AND "
                             "estatus IN (2, 3)"));
    q.addBindValue(d.hoy);
    if (!q.exec()) throw ErrorBD(q.lastError().text());
    QSet<QString> pagados;
    while (q.next()) {
      ++v.pagados;
      pagados.insert(q.value(0).toString());
      // A ticket stored as paid that no journal reported paying.
      if (!vecesPagado.contains(q.value(0).toString())) ++v.pagadosSinDecir;
    }
    // A payment in a journal with no stored paid row behind it.
    for (auto it = vecesPagado.constBegin(); it != vecesPagado.constEnd(); ++it)
      if (!pagados.contains(it.key())) ++v.dichosSinPagar;
  }

  // Each window's day summary, per game and currency, against its tickets and its journal.
  const QDate hoy = LeerConfiguracion(admin).fecha;
  // Six checks per window: games 1 to 3, each in currencies 1 and 2.
  for (int t = 0; t < kVentanas; ++t) {
    for (int juego = 1; juego <= 3; ++juego) {
      for (int moneda = 1; moneda <= 2; ++moneda) {
        CifrasDia filasSuma, dicho;
        for (const Fila& f : porTaquilla[size_t(t)]) {
          if (f.juego != juego || f.moneda != moneda) continue;
          filasSuma.venta += f.monto;
          ++filasSuma.vendidos;
          // Paid sums cobrado of prizes and refunds already paid. Owed covers winners and
          // withdrawn tickets, plus ties only in Los Puestos.
          if (f.estatus == kPremioPagado || f.estatus == kRetiroPagado) {
            filasSuma.pagado += f.cobrado;
            ++filasSuma.pagados;
          }
          if (f.estatus == kGanador || f.estatus == kRetirado || (juego == kLosPuestos && f.estatus == kEmpate)) {
            filasSuma.porPagar += f.cobrado;
            ++filasSuma.boletosPorPagar;
          }
        }
        // The journal side counts every sale, but only the payments not marked archivado.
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
        // The query asks for the window's summary on d.hoy, while the current business date read
        // from configuracion is passed separately, and after the turn it can be the next day.
        const PedidoCuadre p{juego == kLosPuestos ? BusquedaCuadre::Puestos : BusquedaCuadre::Tablas, d.hoy,
                             QStringLiteral("TODAS"), juego, Usuario(t), moneda};
        const CifrasDia c = BuscarCuadre(admin, p, hoy).cifras;
        // Money is compared in cents and counts exactly. The journal side is checked only on sales
        // and payments, since it carries no owed figures.
        const bool conFilas = Centimos(c.venta) == Centimos(filasSuma.venta) && c.vendidos == filasSuma.vendidos &&
                              Centimos(c.pagado) == Centimos(filasSuma.pagado) && c.pagados == filasSuma.pagados &&
                              Centimos(c.porPagar) == Centimos(filasSuma.porPagar) &&
                              c.boletosPorPagar == filasSuma.boletosPorPagar;
        const bool conDiario = Centimos(c.venta) == Centimos(dicho.venta) && c.vendidos == dicho.vendidos &&
                               Centimos(c.pagado) == Centimos(dicho.pagado) && c.pagados == dicho.pagados;
        // Each mismatching window, game and currency adds one and prints all three sets of figures
        // to stderr.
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
    // Each ventas_general row joined with the sum of cobrado of the windows' paid archived tickets
    // for the same date, group, game and currency. The sum is 0 when none exist.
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
      // Prizes must have grown by exactly the amount paid, while balance and owed each fell by it.
      // With premios 100, saldo 900 and porPagar 50 before, and 30 paid, the expected values are
      // 130, 870 and 20.
      if (Centimos(q.value(1).toDouble() - antes.premios) != pagado || Centimos(antes.saldo - q.value(2).toDouble()) != pagado ||
          Centimos(antes.porPagar - q.value(3).toDouble()) != pagado)
        ++v.totalesMal;
    }
  }
  // The caller reads every counter as a tally of problems, except the plain totals dichosVendidos,
  // guardados, dichosPagados and pagados.
  return v;
}

}  // namespace velmora::bench
