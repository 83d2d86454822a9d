/*
 * Checks the key filters behind text boxes and the centring formulas. SoloDigitos and FiltroClave
 * are run over all 256 codes, where a result of 0 means the key is dropped. InstalarFiltro
 * attaches a filter to a QLineEdit, so typed keys and text changed by a user edit keep only what
 * passes. The centring helpers work in twips with integer division.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "core/Centering.h"
#include "core/CodePage1252.h"
#include "core/Filters.h"

using namespace velmora;

TEST(Filters, SoloDigitosOverAllCodes) {
  for (int c = 0; c < 256; ++c) {
    // Only backspace (8), enter (13) and the digits pass; every other code becomes 0.
    const bool pasa = c == 8 || c == 13 || (c >= '0' && c <= '9');
    EXPECT_EQ(SoloDigitos(c), pasa ? c : 0) << c;
  }
}

TEST(Filters, FiltroClaveOverAllCodes) {
  auto cae = [](int c) {
    // These ranges are dropped: punctuation, symbols and most codes above 122. Codes 164 and 165
    // pass, and lowercase letters are upper-cased by subtracting 32.
    return (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 95) || (c >= 123 && c <= 163) ||
           (c >= 166 && c <= 254);
  };
  for (int c = 0; c < 256; ++c) {
    int esperado = cae(c) ? 0 : c;
    if (c >= 'a' && c <= 'z') esperado = c - 32;
    if (c == 255) esperado = 159;  // 'ÿ' upper-cases to 'Ÿ', code 159 in the page
    EXPECT_EQ(FiltroClave(c), esperado) << c;
  }
  EXPECT_EQ(FiltroClave(97), 65);
  // ñ (241) and Ñ (209) both fall in the dropped range.
  EXPECT_EQ(FiltroClave(241), 0);
  EXPECT_EQ(FiltroClave(209), 0);
  EXPECT_EQ(FiltroClave(164), 164);
  EXPECT_EQ(FiltroClave(165), 165);
}

TEST(Filters, TypedAndPastedTextOnlyKeepsWhatTheFilterLetsThrough) {
  QLineEdit monto;
  InstalarFiltro(&monto, Filtro::SoloDigitos);
  QTest::keyClicks(&monto, QStringLiteral("1-2.3,a'4"));
  EXPECT_EQ(monto.text(), QStringLiteral("1234"));

  // A paste changes the text as a user edit: what the filter drops is removed again.
  monto.clear();
  monto.setText(QStringLiteral("7' OR '1'='1"));
  // Emitting textEdited stands for a paste: the filter reruns on the whole text and keeps only the
  // digits 7, 1 and 1.
  emit monto.textEdited(monto.text());
  EXPECT_EQ(monto.text(), QStringLiteral("711"));

  QLineEdit boleto;
  InstalarFiltro(&boleto, Filtro::Clave);
  QTest::keyClicks(&boleto, QStringLiteral("ab-12"));
  // A key event carrying only text, with key code 0, still goes through the filter, and ñ is
  // dropped.
  QKeyEvent enie(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("ñ"));
  QApplication::sendEvent(&boleto, &enie);
  EXPECT_EQ(boleto.text(), QStringLiteral("AB12"));
}

TEST(Centering, FormulasInTwips) {
  // 15360/2 - 7815/2 gives 7680 - 3907, with integer division.
  EXPECT_EQ(IzquierdaCentrada(15360, 7815), 7680 - 3907);
  // Height 5535: top = area/2 - 2767 - 2767/3 (integer divisions).
  EXPECT_EQ(PosicionCentradaForm(QSize(15360, 11520), QSize(7815, 5535)), QPoint(7680 - 3907, 5760 - 2767 - 922));
  // For a 101 by 101 area and a 1 by 1 form, 101/2 is 50 and the form's halves are 0, so the point
  // is (50, 50).
  EXPECT_EQ(PosicionCentradaForm(QSize(101, 101), QSize(1, 1)), QPoint(50, 50));
}
