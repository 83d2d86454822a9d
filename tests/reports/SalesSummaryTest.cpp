/*
 * Tests ResumirVentas, which builds one row per day for a group. Days before the business day come
 * from the stored totals (leyoTotales). The business day itself comes from its live tickets
 * (leyoDia), and only if the range reaches it without going past it. FilasRptDiario then turns the
 * result into rows for rpt_diario, naming the house, the range and the game box.
 */
#include <gtest/gtest.h>

#include "ReportDayFixture.h"
#include "core/Tablas.h"
#include "reports/SalesSummary.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// "day|venta|premios|por pagar|saldo" of each row, in order.
QStringList Cifras(const ResultadoResumen& r) {
  QStringList out;
  // Dates are printed in ISO form, so each row reads in the same order as the range.
  for (const FilaResumen& f : r.filas)
    out << QStringLiteral("%1|%2|%3|%4|%5")
               .arg(f.fecha.toString(Qt::ISODate))
               .arg(f.venta)
               .arg(f.premios)
               .arg(f.porPagar)
               .arg(f.saldo);
  return out;
}

}  // namespace

// On the business day, saldo = venta - premios - porPagar: 280 - 25 - 220 = 35.
TEST_F(DiaReportes, SalesSummaryReadsTheStoredTotalsBeforeTheBusinessDayAndTheLiveTicketsOnIt) {
  // Every game: the day's stored rows of each game summed into one row per day.
  const QStringList antier{"2026-03-12|1300|200|120|680"};
  const QString ayer = QStringLiteral("2026-03-13|700|100|50|550");
  const QString hoy = QStringLiteral("2026-03-14|280|25|220|35");
  const struct {
    const char* que;
    QDate desde, hasta;
    QString juego;
    int moneda;
    bool totales, dia;
    QStringList filas;
  } casos[] = {
      {"a range before the business day: the stored totals alone, saldo without what is owed", kAntier, kAyer, "",
       1, true, false, antier + QStringList{ayer}},
      {"the business day alone: its live tickets alone", kHoy, kHoy, "TODOS", 1, false, true, {hoy}},
      {"a range up to the business day: both", kAntier, kHoy, "", 1, true, true, antier + QStringList{ayer, hoy}},
      {"a range ending after the business day: the stored part only", kAyer, kManana, "", 1, true, false, {ayer}},
      {"from the business day to a later one: nothing", kHoy, kManana, "", 1, false, false, {}},
      {"from after to: nothing, not even the business day", kManana, kHoy, "", 1, false, false, {}},
      {"one game", kAntier, kHoy, "TABLA FIJA", 1, true, true,
       {"2026-03-12|300|0|0|300", "2026-03-14|20|0|20|0"}},
      {"a stored saldo of 500 with 120 to pay is written as 380", kAntier, kAntier, "TABLA DINAMICA", 1, true, false,
       {"2026-03-12|1000|200|120|380"}},
      {"the second currency; a business day without prizes shows its sales as saldo", kAyer, kHoy, "", 2, true,
       true, {"2026-03-13|70|10|0|60", "2026-03-14|7|0|0|7"}},
      {"a name no game has", kAntier, kHoy, "TABLA' OR '1'='1", 1, true, true, {}},
  };
  // The range in each case is read for group "G1", with kHoy as the business day.
  const JuegosConsola juegos = LeerJuegos(Db());
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    const ResultadoResumen r = ResumirVentas(Db(), {c.desde, c.hasta, c.juego, c.moneda}, juegos, "G1", kHoy);
    // The two flags record which source was read, whatever the rows turn out to be.
    EXPECT_EQ(r.leyoTotales, c.totales);
    EXPECT_EQ(r.leyoDia, c.dia);
    EXPECT_EQ(Cifras(r), c.filas);
  }
}

TEST_F(DiaReportes, SalesSummaryRowsNameTheHouseTheRangeAndTheGameBox) {
  const JuegosConsola juegos = LeerJuegos(Db());
  for (const QString& caja : {QString(), QStringLiteral("TABLA DINAMICA")}) {
    SCOPED_TRACE(caja.toStdString());
    const PedidoResumen p{kAyer, kHoy, caja, 1};
    // The house passed in is stored as chipico. ch comes from the group's own centre name.
    ReemplazarFilas(DbLocal(), FilasRptDiario(ResumirVentas(Db(), p, juegos, "G1", kHoy), p, "CASA DEL USUARIO"));
    const QList<QVariantMap> filas = Local(QStringLiteral("rpt_diario"));
    ASSERT_EQ(filas.size(), 2);
    for (const QVariantMap& f : filas) {
      EXPECT_EQ(f["ch"], "CENTRO G1");
      EXPECT_EQ(f["chipico"], "CASA DEL USUARIO");
      EXPECT_EQ(f["fecha_inicio"], "13-03-2026");
      EXPECT_EQ(f["fecha_final"], "14-03-2026");
      EXPECT_EQ(f["juego"], caja.isEmpty() ? QStringLiteral("TODOS") : caja);
      EXPECT_EQ(f["por_ch"].toDouble(), 0);
    }
    EXPECT_EQ(filas[0]["fecha"].toDate(), kAyer);
    EXPECT_EQ(filas[1]["fecha"].toDate(), kHoy);
    // The saldo on the business day depends on the game box: 35 for every game and 115 for TABLA
    // DINAMICA.
    EXPECT_EQ(filas[1]["saldo"].toDouble(), caja.isEmpty() ? 35 : 115);
  }
}
