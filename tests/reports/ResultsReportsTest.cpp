/*
 * Tests BuscarResultados, which totals a group's sales for one day, either per sales window or per
 * race. On the business day it reads the live tickets; on earlier days it reads the archive,
 * setting archivo; a later day is refused before any table is read. Its result feeds
 * FilasResultados, whose rows ReemplazarFilas writes to the local per-window or per-race report
 * table. Each total is jugado - cobrado - porPagar.
 */
#include <gtest/gtest.h>

#include "ReportDayFixture.h"
#include "core/Tablas.h"
#include "reports/ResultsReports.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// "window or race|jugado|cobrado|por pagar|total" of each row, in order.
QStringList Cifras(const ResultadoResultados& r, Desglose d) {
  QStringList out;
  // The label is the window name per window and the race number per race. For example,
  // "2|130|25|180|-75" comes from 130 - 25 - 180.
  for (const FilaResultados& f : r.filas)
    out << QStringLiteral("%1|%2|%3|%4|%5")
               .arg(d == Desglose::PorTaquilla ? f.taquilla : QString::number(f.carrera))
               .arg(f.jugado)
               .arg(f.cobrado)
               .arg(f.porPagar)
               .arg(f.Total());
  return out;
}

}  // namespace

TEST_F(DiaReportes, ResultsSumEachWindowOrRaceOfTheGroupFromTheTableOfTheDay) {
  const Desglose taq = Desglose::PorTaquilla, car = Desglose::PorCarrera;
  const struct {
    const char* que;
    Desglose desglose;
    QDate dia;
    QString juego;
    int moneda;
    bool archivo;
    QStringList filas;
  } casos[] = {
      // T1 of G2 sold a paid ticket too: its prize is not T1 of G1's.
      {"per window, the business day from the live tickets", taq, kHoy, "", 1, false,
       {"T1|230|0|200|30", "T2|50|25|20|5"}},
      {"per window, the day before from the archive", taq, kAyer, "TODOS", 1, true,
       {"T1|240|150|0|90", "T2|60|0|90|-30"}},
      {"per window, one game", taq, kHoy, "TABLA FIJA", 1, false, {"T2|20|0|20|0"}},
      {"per window, a window without prizes totals its sales", taq, kHoy, "", 2, false, {"T1|7|0|0|7"}},
      {"per window, a day the group sold nothing", taq, kAntier, "", 1, true, {}},
      {"per race, the business day", car, kHoy, "", 1, false, {"1|150|0|40|110", "2|130|25|180|-75"}},
      {"per race, the day before", car, kAyer, "", 1, true, {"1|240|150|0|90", "2|60|0|90|-30"}},
      {"per race, a name no game has", car, kHoy, "X') OR ('1'='1", 1, false, {}},
  };
  // The games are read once and shared by every case. "G1" is the group asked for, and kHoy is the
  // business day.
  const JuegosConsola juegos = LeerJuegos(Db());
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    const ResultadoResultados r = BuscarResultados(Db(), {c.desglose, c.dia, c.juego, c.moneda}, juegos, "G1", kHoy);
    // No day here is later than kHoy, so none is refused. Only days before kHoy come from the
    // archive.
    EXPECT_FALSE(r.rechazo);
    EXPECT_EQ(r.archivo, c.archivo);
    EXPECT_EQ(Cifras(r, c.desglose), c.filas);
  }
}

TEST_F(DiaReportes, ResultsRefuseADayAfterTheBusinessDayWithoutReadingIt) {
  // With the ticket tables gone, any read would fail: the refusal comes first.
  EjecutarSql(Db(), QStringLiteral("DROP TABLE ma_principal, ventas"));
  for (const Desglose d : {Desglose::PorTaquilla, Desglose::PorCarrera}) {
    const ResultadoResultados r = BuscarResultados(Db(), {d, kManana, "", 1}, LeerJuegos(Db()), "G1", kHoy);
    ASSERT_TRUE(r.rechazo);
    EXPECT_EQ(*r.rechazo, (Mensaje{QStringLiteral(" La fecha debe ser menor ó igual a las ventas registradas"),
                                   QStringLiteral("Validación de Datos"), Icono::Error}));
    EXPECT_TRUE(r.filas.isEmpty());
  }
}

TEST_F(DiaReportes, ResultsRowsCarryTheDayTheHouseAndTheGameBox) {
  const JuegosConsola juegos = LeerJuegos(Db());
  const PedidoResultados taq{Desglose::PorTaquilla, kHoy, "", 1};
  ReemplazarFilas(DbLocal(), FilasResultados(BuscarResultados(Db(), taq, juegos, "G1", kHoy), taq, "CENTRO G1"));
  const PedidoResultados car{Desglose::PorCarrera, kAyer, "TABLA DINAMICA", 1};
  // Each call replaces only its own table, so the per-window rows stay in place.
  ReemplazarFilas(DbLocal(), FilasResultados(BuscarResultados(Db(), car, juegos, "G1", kHoy), car, "CENTRO G1"));

  const QList<QVariantMap> t = Local(QStringLiteral("rpt_resultadostaqs"));
  ASSERT_EQ(t.size(), 2);
  EXPECT_EQ(t[0]["taquilla"], "T1");
  EXPECT_EQ(t[0]["total"].toDouble(), 30);
  EXPECT_EQ(t[0]["fecha"], "14-03-2026");
  EXPECT_EQ(t[0]["ch"], "CENTRO G1");
  EXPECT_EQ(t[0]["juego"], "TODOS");

  const QList<QVariantMap> c = Local(QStringLiteral("rpt_resultadoscarreras"));
  ASSERT_EQ(c.size(), 2);
  EXPECT_EQ(c[0]["carrera"].toInt(), 1);
  // Race 1 from the archive for TABLA DINAMICA: 200 sold and 150 paid.
  EXPECT_EQ(c[0]["jugado"].toDouble(), 200);
  EXPECT_EQ(c[0]["cobrado"].toDouble(), 150);
  EXPECT_EQ(c[1]["monto_porpagar"].toDouble(), 90);
  EXPECT_EQ(c[1]["fecha"], "13-03-2026");
  EXPECT_EQ(c[1]["juego"], "TABLA DINAMICA");
}
