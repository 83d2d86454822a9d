/*
 * Checks the void log read by group and date range, and the report rows built from it.
 * LeerBitacora returns the log entries of one group between two dates, newest first.
 * FilasRptBitacora turns those entries into report rows, and ReemplazarFilas writes them to the
 * local rpt_bitacora table. The tests then read those rows back.
 */
#include <gtest/gtest.h>

#include "ReportDayFixture.h"
#include "core/Tablas.h"
#include "reports/VoidedTickets.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Keeps only each entry's number, so a whole result can be compared in one expectation.
QList<qint64> Numeros(const QList<EntradaBitacora>& e) {
  QList<qint64> out;
  for (const EntradaBitacora& x : e) out << x.numero;
  return out;
}

}  // namespace

TEST_F(DiaReportes, VoidLogListsTheGroupsEntriesOfEveryStateNewestFirst) {
  // Entry 15 is missing from G1's full range because it belongs to G2, as the next check but one
  // shows.
  EXPECT_EQ(Numeros(LeerBitacora(Db(), kAntier, kHoy, "G1")), (QList<qint64>{16, 14, 13, 12, 11}));
  EXPECT_EQ(Numeros(LeerBitacora(Db(), kAyer, kAyer, "G1")), (QList<qint64>{13, 12}));
  EXPECT_EQ(Numeros(LeerBitacora(Db(), kAyer, kAyer, "G2")), (QList<qint64>{15}));
  // A range whose start falls after its end gives no entries rather than an error.
  EXPECT_TRUE(LeerBitacora(Db(), kHoy, kAntier, "G1").isEmpty());
  // The group is matched as a value, so text carrying quotes and an OR clause matches no group and
  // yields nothing.
  EXPECT_TRUE(LeerBitacora(Db(), kAntier, kHoy, "G1' OR '1'='1").isEmpty());
}

TEST_F(DiaReportes, VoidLogRowsKeepTheEntryAndTheRange) {
  // From yesterday to today, G1 has entries 16, 14, 13 and 12, so four rows are expected and the
  // last one, filas[3], is entry 12.
  ReemplazarFilas(DbLocal(), FilasRptBitacora(LeerBitacora(Db(), kAyer, kHoy, "G1"), kAyer, kHoy, LeerMonedas(Db())));
  const QList<QVariantMap> filas = Local(QStringLiteral("rpt_bitacora"));
  ASSERT_EQ(filas.size(), 4);
  const QVariantMap& doce = filas[3];
  EXPECT_EQ(doce["numero"].toInt(), 12);
  EXPECT_EQ(doce["fecha"].toDate(), kAyer);
  EXPECT_EQ(doce["hora"], "10:12:00");
  EXPECT_EQ(doce["nu_boleto"], "X-12");
  EXPECT_EQ(doce["monto"].toDouble(), 9.5);
  EXPECT_EQ(doce["taquilla"], "T2");
  EXPECT_EQ(doce["grupo"], "G1");
  EXPECT_EQ(doce["motivo"], "MOTIVO 12");
  EXPECT_EQ(doce["usuario"], "SUP");
  EXPECT_EQ(doce["tipo_motivo"], "CLIENTE");
  EXPECT_EQ(doce["estatus"].toInt(), 5);
  // The range bounds are stored as day-month-year text.
  EXPECT_EQ(doce["fecha_inicio"], "13-03-2026");
  EXPECT_EQ(doce["fecha_final"], "14-03-2026");
  EXPECT_EQ(doce["juego"], "");
  // Entry 13, the row before 12, keeps its status of 0. The log is not limited to one state.
  EXPECT_EQ(filas[2]["estatus"].toInt(), 0);
  // The log mixes the currencies: each entry names its own.
  EXPECT_EQ(doce["moneda"], "$");
  EXPECT_EQ(filas[2]["moneda"], "BS");
}
