/*
 * Checks how a numeric position code becomes text in each place it is shown, and how codes are
 * read from text and written back as text. kTabla lists each tested code with its expected sale
 * texts and its values-panel, customer-display and race-monitor text. The first test looks every
 * code up in the four functions, where a nullptr column means the function must return nothing.
 * The second test covers parsing with either decimal separator, and formatting for storage and for
 * display under a chosen regional form.
 */
#include <gtest/gtest.h>

#include "core/Formats.h"
#include "core/PuestosTextos.h"

using namespace velmora;

namespace {

// One row per code: the sale's long text | sub-text | short code, the values panel, the
// customer display and the race monitor; nullptr where that place has no entry.
struct Fila {
  // Looked up by value, so 0.251 finding no entry shows that a code near 0.25 is not taken for it.
  double codigo;
  // Three parts joined by '|': long text, sub-text and short code; an empty middle, as in the
  // two-position codes, means an empty sub-text.
  const char* venta;
  const char* panel;
  const char* cliente;
  const char* monitor;
};

const Fila kTabla[] = {
    {0.1, "10a1|10 A  1 |10a1", "10a1", "10a1", "10/1"},
    {0.2, "10a2|10 A  2 |10a2", "10a2", "10a2", "10/2"},
    {0.25, "10a2,5|10 A  2 |10a2,5", "10a2,5", "10a2,5", nullptr},
    {0.3, "10a3|10 A  3 |10a3", "10a3", "10a3", "10/3"},
    {0.35, "10a3,5|10 A  3,5 |10a3,5", "10a3,5", "10a3,5", nullptr},
    {0.4, "10a4|10 A  4 |10a4", "10a4", "10a4", "10/4"},
    {0.45, "10a4,5|10 A  4,5 |10a4,5", "10a4,5", "10a4,5", nullptr},
    {0.5, "10a5|10 A  5|10a5", "10a5", "10a5", "10/5"},
    {0.55, "10a5,5|10 A  5,5 |10a5,5", "10a5,5", "10a5,5", nullptr},
    {0.6, "10a6|10 A  6 |10a6", "10a6", "10a6", "10/6"},
    {0.65, "10a6,5|10 A  6,5 |10a6,5", "10a6,5", "10a6,5", nullptr},
    {0.7, "10a7|10 A  7 |10a7", "10a7", "10a7", "10/7"},
    {0.8, "10a8|10 A  8 |10a8", "10a8", "10a8", "10/8"},
    {0.9, "10a9|10 A  9 |10a9", "10a9", "10a9", "10/9"},
    {-1, nullptr, "1N", "1N", nullptr},
    {-2, "2|NINI|2N", "2N", "2N", "2nini"},
    {-3, "3|NINI|3N", "3N", "3N", "3nini"},
    {-4, "4|NINI|4N", "4N", "4N", "4nini"},
    {-5, "5|NINI|5N", "5N", "5N", "5nini"},
    {1, "1|PUESTO|1", nullptr, nullptr, nullptr},
    {2, "2|PUESTO|2", nullptr, nullptr, nullptr},
    {3, "3|PUESTO|3", nullptr, nullptr, nullptr},
    {4, "4|PUESTO|4", nullptr, nullptr, nullptr},
    {5, "5|PUESTO|5", nullptr, nullptr, nullptr},
    {12, "1 PUESTOS Y 2 NINI||1P2N", "1P 2N", "1P 2N", "1p2nini"},
    {22, "2 PUESTOS Y 2 NINI||2P2N", "2P 2N", "2P 2N", "2p2nini"},
    {23, "2 PUESTOS Y 3 NINI||2P3N", "2P 3N", "2P 3N", "2p3nini"},
    {33, "3 PUESTOS Y 3 NINI||3P3N", "3P 3N", "3P 3N", "3p3nini"},
    {34, "3 PUESTOS Y 4 NINI||3P4N", "3P 4N", "3P 4N", "3p4nini"},
    {44, "4 PUESTOS Y 4 NINI||4P4N", "4P 4N", "4P 4N", "4p4nini"},
    {45, "4 PUESTOS Y 5 NINI||4P5N", "4P 5N", "4P 5N", "4p5nini"},
    {55, "5 PUESTOS Y 5 NINI||5P5N", "5P 5N", "5P 5N", "5p5nini"},
    {1120, "1P y  1Y2 NINI||1P y 1y2N", "1P 1Y2N", "1P Y 1Y2N", nullptr},
    {1220, "1y2 y 2 NINI||1y2 y 2N", "1Y2 2N", "1Y2 Y 2N", "1y2 2N"},
    {2922, "2 PUESTOS Y 2Y2||2P y 2y2", "2P Y 2Y2", "2P Y 2Y2", "2P Y 2Y2"},
    {2923, "2 PUESTOS Y 2Y3||2P y 2y3", "2P Y 2Y3", "2P Y 2Y3", "2P Y 2Y3"},
    {2022, "2Y2 Y 2 NINIS||2Y2 Y 2N", "2Y2 Y 2N", "2Y2 Y 2N", "2N Y 2Y2"},
    {2330, "2Y3 Y 3 NINIS||2y3 y 3N", "2Y3 Y 3N", "2Y3 Y 3N", "2Y3 Y 3N"},
    {3033, "3 NINI  Y 3Y3||2N y 3y3", "3N Y 3Y3", "3N Y 3Y3", "3N Y 3Y3"},
    {3923, "3 PUESTOS Y 2Y3||3P y 2y3", "3P Y 2Y3", "3P Y 2Y3", "3P Y 2Y3"},
    {3933, "3 PUESTOS Y 3Y3||3P y 3y3", "3P Y 3Y3", "3P Y 3Y3", "3P Y 3Y3"},
    // No entry anywhere: shown as the code itself, sold with empty texts.
    {0, nullptr, nullptr, nullptr, nullptr},
    {7, nullptr, nullptr, nullptr, nullptr},
    {0.15, nullptr, nullptr, nullptr, nullptr},
    {-6, nullptr, nullptr, nullptr, nullptr},
    {0.251, nullptr, nullptr, nullptr, nullptr},
};

// Turns an expected nullptr into nullopt so each place can be compared with a single EXPECT_EQ.
std::optional<QString> Texto(const char* t) {
  return t ? std::optional<QString>(QString::fromUtf8(t)) : std::nullopt;
}

}  // namespace

TEST(PuestosTextos, EveryEntryOfTheFourTablesAsEachPlaceShowsIt) {
  for (const Fila& f : kTabla) {
    SCOPED_TRACE(f.codigo);
    const auto venta = TextosVenta(f.codigo);
    if (f.venta) {
      // split keeps empty parts by default, so the row for 12 still yields three parts, the middle
      // one empty.
      const QStringList partes = QString::fromUtf8(f.venta).split(u'|');
      // An ASSERT, since the part comparisons below dereference the result.
      ASSERT_TRUE(venta.has_value());
      EXPECT_EQ(venta->largo, partes[0]);
      EXPECT_EQ(venta->subtexto, partes[1]);
      EXPECT_EQ(venta->corto, partes[2]);
    } else {
      EXPECT_FALSE(venta.has_value());
    }
    EXPECT_EQ(TextoPanelValores(f.codigo), Texto(f.panel));
    EXPECT_EQ(TextoPantallaCliente(f.codigo), Texto(f.cliente));
    EXPECT_EQ(TextoMonitorCarrera(f.codigo), Texto(f.monitor));
  }
}

TEST(PuestosTextos, CodesAreNumbersWhateverTheirDecimalSeparator) {
  const struct {
    const char* texto;
    std::optional<double> codigo;
  } casos[] = {{"0,25", 0.25}, {"0.25", 0.25}, {" -3 ", -3}, {"1120", 1120}, {"", std::nullopt}, {"abc", std::nullopt},
               {"0,2,5", std::nullopt}};
  // Commas and dots both work as the decimal separator and surrounding spaces are ignored; empty
  // text, letters, or two separators give no code.
  for (const auto& c : casos) EXPECT_EQ(CodigoPuesto(QString::fromLatin1(c.texto)), c.codigo) << c.texto;
  // Stored with "." whatever the locale; shown as a number in the installation's form.
  EXPECT_EQ(CodigoParaGuardar(0.25), QStringLiteral("0.25"));
  EXPECT_EQ(CodigoParaGuardar(-2), QStringLiteral("-2"));
  // The regional setting is global, so it is saved and restored to keep other tests independent of
  // this one; EXPECTs do not abort, so the restore always runs.
  const QString antes = Regional();
  FijarRegional(QStringLiteral("es_VE"));
  EXPECT_EQ(CodigoComoTexto(7), QStringLiteral("7"));
  // Under es_VE a fraction shows a comma, while 12345 shows no thousands separator.
  EXPECT_EQ(CodigoComoTexto(0.15), QStringLiteral("0,15"));
  EXPECT_EQ(CodigoComoTexto(12345), QStringLiteral("12345"));
  FijarRegional(antes);
}
