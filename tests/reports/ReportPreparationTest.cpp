/*
 * Tests ReemplazarFilas, which writes a report table whole: the old rows are replaced completely
 * or not at all. It accepts only report tables and plain column names, and refuses rows that do
 * not fill every named column. Each refused call throws ErrorBD and leaves both rpt_jugadas and
 * conf_local unchanged.
 */
#include <gtest/gtest.h>

#include "ReportFixture.h"

using namespace velmora;
using namespace velmora::test;

namespace {

const QStringList kColumnas{"numero", "boleto", "monto"};

// Reads the rows back ordered by id_rpt, so each expected list follows that column's order.
QStringList Boletos() {
  QStringList out;
  for (const QVariantMap& f : Filas(DbLocal(), QStringLiteral("SELECT boleto FROM rpt_jugadas ORDER BY id_rpt")))
    out << f["boleto"].toString();
  return out;
}

}  // namespace

TEST_F(LocalReportTest, ANewReportReplacesTheOldOneWholeOrNotAtAll) {
  Llenar(QStringLiteral("rpt_jugadas"), kColumnas, {{1, "A-1", 10}, {2, "A-2", 20}, {3, "A-3", 30}});
  EXPECT_EQ(Boletos(), QStringList({"A-1", "A-2", "A-3"}));

  // The second row does not fit its column: the previous report stays as it was.
  const QList<QVariantList> mala{{4, "B-1", 40}, {5, QString(46, u'X'), 50}};
  EXPECT_THROW(Llenar(QStringLiteral("rpt_jugadas"), kColumnas, mala), ErrorBD);
  EXPECT_EQ(Boletos(), QStringList({"A-1", "A-2", "A-3"}));

  Llenar(QStringLiteral("rpt_jugadas"), kColumnas, {{6, "C-1", 60}});
  EXPECT_EQ(Boletos(), QStringList({"C-1"}));
  // A report with no rows leaves the table empty.
  Llenar(QStringLiteral("rpt_jugadas"), kColumnas, {});
  EXPECT_EQ(Cuantas(QStringLiteral("rpt_jugadas")), 0);
}

// Each case is rejected before any statement changes data. The last two checks confirm that the
// injected DROP never ran and that the report row survived.
TEST_F(LocalReportTest, OnlyReportTablesAndPlainColumnNamesReachTheStatement) {
  Llenar(QStringLiteral("rpt_jugadas"), kColumnas, {{1, "A-1", 10}});
  const struct {
    const char* que;
    TablaReporte t;
  } casos[] = {
      {"a table that is not a report table", {"conf_local", {"grupo"}, {{"X"}}}},
      {"a table name with SQL", {"rpt_jugadas`; DROP TABLE conf_local; --", {"boleto"}, {{"X"}}}},
      {"a column name with SQL", {"rpt_jugadas", {"boleto`) VALUES ('x'); --"}, {{"X"}}}},
      {"a row with too few values", {"rpt_jugadas", {"numero", "boleto"}, {{7}}}},
  };
  // SCOPED_TRACE tags any failure with the case text, because all four cases share one EXPECT.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    EXPECT_THROW(ReemplazarFilas(DbLocal(), c.t), ErrorBD);
  }
  EXPECT_EQ(Boletos(), QStringList({"A-1"}));
  EXPECT_EQ(Cuantas(QStringLiteral("conf_local")), 1);
}
