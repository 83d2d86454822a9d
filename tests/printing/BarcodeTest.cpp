/*
 * Tests the barcode encoders Codigo128, Codigo39, Codigo2de5 and CodigoCodabar, each of which
 * turns text into a string of element widths in modules, read as bar, space, bar, and so on from
 * the first digit. The tests also cover DibujarCodigo, which picks an encoder by exact symbology
 * name and draws each bar as a rectangle on a surface. SuperficieGrabadora records the calls and
 * rectangles so positions and sizes can be compared. SuperficieImagen rasterises a page so that
 * ZXing, through test::LeerCodigo, can read the drawn code back at printer resolutions. Bad input
 * surfaces as ErrorImpresion, raised before anything reaches the surface.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "LecturaCodigo.h"
#include "printing/Barcode.h"
#include "printing/PageSurface.h"
#include "printing/PrintError.h"

using namespace velmora;

namespace {

// Adds the digit widths at even positions (bars) or odd positions (spaces). For "211214", bars
// give 2 + 1 + 1 = 4 and spaces 1 + 2 + 4 = 7.
int Modulos(const QString& anchos, bool barras) {
  int n = 0;
  for (int i = barras ? 0 : 1; i < anchos.size(); i += 2) n += anchos[i].digitValue();
  return n;
}

// Draws at a module of 15, a height of 900 and an origin of (1000, 3400), and returns every
// recorded call, so two texts compare equal only when their drawings match.
QStringList Rectangulos(const QString& simbologia, const QString& texto) {
  SuperficieGrabadora g;
  DibujarCodigo(simbologia, texto, g, 15, 900, 1000, 3400);
  return g.llamadas;
}

}  // namespace

TEST(Codigo128, TextOf123IsStartDataCheck8AndStop) {
  // Start B, values 17 18 19, check (104 + 17 + 36 + 57) mod 103 = 8, stop.
  EXPECT_EQ(Codigo128(QStringLiteral("123")),
            QStringLiteral("211214" "123221" "223211" "221132" "132212" "2331112"));
}

TEST(Codigo128, EverySymbolIsElevenModulesWithEvenBars) {
  // A mistyped pattern in the table shows up as a symbol of the wrong length or parity.
  for (int codigo = 32; codigo <= 126; ++codigo) {
    // One character of code set B gives start (6), data (6), check (6) and stop (7) digits.
    const QString anchos = Codigo128(QString(QChar(codigo)));
    ASSERT_EQ(anchos.size(), 6 + 6 + 6 + 7) << codigo;
    // Both the data symbol and the check symbol are checked, since the check symbol comes from the
    // same table.
    for (const QString& simbolo : {anchos.mid(6, 6), anchos.mid(12, 6)}) {
      EXPECT_EQ(Modulos(simbolo, true) + Modulos(simbolo, false), 11) << codigo << " " << simbolo.toStdString();
      EXPECT_EQ(Modulos(simbolo, true) % 2, 0) << codigo << " " << simbolo.toStdString();
    }
  }
}

TEST(Codigo128, SkipsCharactersOutsideCodeSetBWithoutTakingAPosition) {
  // The é and the tab are dropped without shifting the weights of the later characters, so the
  // check symbol equals that of "123".
  EXPECT_EQ(Codigo128(QStringLiteral("1\u00e92\t3")), Codigo128(QStringLiteral("123")));
}

TEST(Codigo128, ProductAbove32767IsAClearErrorNotACrash) {
  // '~' has value 94: 94 x 348 = 32712 still fits, 94 x 349 = 32806 does not.
  EXPECT_NO_THROW(Codigo128(QString(348, u'~')));
  // Past the limit, Codigo128 throws ErrorImpresion, and DibujarCodigo throws before the surface
  // records a single call.
  EXPECT_THROW(Codigo128(QString(349, u'~')), ErrorImpresion);
  SuperficieGrabadora g;
  EXPECT_THROW(DibujarCodigo(QStringLiteral("128"), QString(349, u'~'), g, 15, 900, 0, 0), ErrorImpresion);
  EXPECT_TRUE(g.llamadas.isEmpty());
}

TEST(Codigo39, EveryCharacterHasThreeWideElementsOfNine) {
  const QString todos = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%");
  for (QChar c : todos) {
    const QString anchos = Codigo39(QString(c));
    // Start (9) + gap (1), data (9) + gap (1), then stop (9): 29 digits. Index 19 is the narrow
    // gap after the data character.
    ASSERT_EQ(anchos.size(), 10 + 10 + 9) << c.toLatin1();
    EXPECT_EQ(anchos.mid(10, 9).count(u'2'), 3) << c.toLatin1();
    EXPECT_EQ(anchos[19], u'1');
  }
}

TEST(Barcodes, EmptyTextGivesStartCheckAndStopOnly) {
  // An empty text still draws the frame: Code 39 start, gap, stop; Code 128 start, check, stop; 2
  // of 5 start 1111 and stop 311; Codabar start A, gap, stop A.
  EXPECT_EQ(Codigo39(QString()), QStringLiteral("121121211" "1" "121121211"));
  EXPECT_EQ(Codigo128(QString()), QStringLiteral("211214" "222122" "2331112"));  // check 104 mod 103 = 1
  EXPECT_EQ(Codigo2de5(QString()), QStringLiteral("1111" "311"));
  EXPECT_EQ(CodigoCodabar(QString()), QStringLiteral("1122121" "1" "1122121"));
}

TEST(Barcodes, CharactersOutsideTheTableAreDropped) {
  EXPECT_EQ(Codigo39(QStringLiteral("A#b1")), Codigo39(QStringLiteral("A1")));
  EXPECT_EQ(CodigoCodabar(QStringLiteral("1E2*")), CodigoCodabar(QStringLiteral("12")));
}

TEST(Codabar, DataCharactersAAndOneSitBetweenStartAAndStopA) {
  // The data character A has the same widths as the start and stop A around it, and "1" follows it
  // with a one-module gap between each pair.
  EXPECT_EQ(CodigoCodabar(QStringLiteral("A1")),
            QStringLiteral("1122121" "1" "1122121" "1" "1111221" "1" "1122121"));
  // Codabar draws a lower-case a the same as an A.
  EXPECT_EQ(Rectangulos(QStringLiteral("Codabar"), QStringLiteral("a1")),
            Rectangulos(QStringLiteral("Codabar"), QStringLiteral("A1")));
}

TEST(DosDeCinco, InterleavesPairsAndPadsAnOddTextAtItsEnd) {
  // 1 = 31113 (bars), 2 = 13113 (spaces); 3 = 33111, 4 = 11313.
  EXPECT_EQ(Codigo2de5(QStringLiteral("1234")), QStringLiteral("1111" "3113111133" "3131131113" "311"));
  // An odd text gets a 0 appended at its end, so "123" draws as "1230" and differs from the
  // leading-zero "0123".
  EXPECT_EQ(Rectangulos(QStringLiteral("2/5"), QStringLiteral("123")),
            Rectangulos(QStringLiteral("2/5"), QStringLiteral("1230")));
  EXPECT_NE(Rectangulos(QStringLiteral("2/5"), QStringLiteral("123")),
            Rectangulos(QStringLiteral("2/5"), QStringLiteral("0123")));
}

TEST(DosDeCinco, RefusesNonDigitsAndMoreThanTwentyDigitsBeforeDrawing) {
  EXPECT_NO_THROW(Codigo2de5(QString(20, u'9')));
  // Twenty digits are accepted, and nineteen are too, because padding makes them twenty; 21 and 22
  // digits, a letter or a space are refused.
  EXPECT_NO_THROW(Rectangulos(QStringLiteral("2/5"), QString(19, u'9')));
  for (const QString& malo : {QString(21, u'9'), QString(22, u'9'), QStringLiteral("12a4"), QStringLiteral("12 4")}) {
    SuperficieGrabadora g;
    // A fresh recorder per text proves that each refusal comes before any call.
    EXPECT_THROW(DibujarCodigo(QStringLiteral("2/5"), malo, g, 15, 900, 0, 0), ErrorImpresion) << malo.toStdString();
    EXPECT_TRUE(g.llamadas.isEmpty());
  }
}

TEST(DibujarCodigo, Code39IgnoresCaseAndSymbologyNamesAreExact) {
  // Code 39 upper-cases its text before encoding.
  EXPECT_EQ(Rectangulos(QStringLiteral("39"), QStringLiteral("ab1")), Rectangulos(QStringLiteral("39"), QStringLiteral("AB1")));
  // Code 128 keeps the case: "a" and "A" are different symbols.
  EXPECT_NE(Rectangulos(QStringLiteral("128"), QStringLiteral("a")), Rectangulos(QStringLiteral("128"), QStringLiteral("A")));
  SuperficieGrabadora g;
  // Symbology names are compared exactly, so "codabar" is refused where "Codabar" is drawn.
  EXPECT_THROW(DibujarCodigo(QStringLiteral("codabar"), QStringLiteral("1"), g, 15, 900, 0, 0), ErrorImpresion);
  EXPECT_TRUE(g.llamadas.isEmpty());
}

TEST(DibujarCodigo, BarsAtNominalWidthSpacesThirtyPercentWiderFirstBarAtXY) {
  SuperficieGrabadora g;
  DibujarCodigo(QStringLiteral("39"), QString(), g, 15, 900, 1000, 3400);
  // "121121211 1 121121211": 19 elements, 10 bars.
  ASSERT_EQ(g.rectangulos.size(), 10);
  EXPECT_EQ(g.rectangulos[0], QRectF(1000, 3400, 15, 900));
  EXPECT_DOUBLE_EQ(g.rectangulos[1].x(), 1000 + 15 + 39);         // a wide space: 30 x 1.3
  EXPECT_DOUBLE_EQ(g.rectangulos[2].x(), 1054 + 15 + 19.5);       // a narrow space: 15 x 1.3
  EXPECT_EQ(g.rectangulos[2].size(), QSizeF(30, 900));

  // With other symbologies and fractional sizes, the first bar still starts exactly at x, y and
  // takes the given height.
  for (const auto& [simbologia, texto] : {std::pair{"128", "40107000123"}, {"2/5", "12345"}, {"Codabar", "12"}}) {
    SuperficieGrabadora h;
    DibujarCodigo(QLatin1String(simbologia), QLatin1String(texto), h, 10, 500.5f, 7.25f, 3);
    ASSERT_FALSE(h.rectangulos.isEmpty());
    EXPECT_EQ(h.rectangulos[0].topLeft(), QPointF(7.25, 3)) << simbologia;
    EXPECT_EQ(h.rectangulos[0].height(), 500.5) << simbologia;
  }
  SuperficieGrabadora h;
  DibujarCodigo(QStringLiteral("128"), QStringLiteral("123"), h, 15, 900, 0, 0);
  // Code 128 widths have an odd count, and the bars sit on the even positions, so there are (size
  // + 1) / 2 rectangles: 25 digits give 13.
  EXPECT_EQ(h.rectangulos.size(), (Codigo128(QStringLiteral("123")).size() + 1) / 2);
}

namespace {

// Ticket-like texts at the ticket's module of 15 twips, on a page at a printer's resolution.
QString DibujarYLeer(const QString& simbologia, const QString& texto, ZXing::BarcodeFormat formato, int dpi) {
  // The page is 24000 by 2000 twips; FinDocumento finishes it before Imagen hands it to the
  // reader.
  SuperficieImagen imagen(24000, 2000, dpi);
  DibujarCodigo(simbologia, texto, imagen, 15, 900, 1000, 400);
  imagen.FinDocumento();
  return test::LeerCodigo(imagen.Imagen(), formato);
}

}  // namespace

// Code 39 reads back upper case, and the odd 2 of 5 text reads with the 0 that padding appended.
TEST(DibujarCodigo, ScannerReadsTicketNumbersInEverySymbology) {
  using ZXing::BarcodeFormat;
  const struct {
    const char* simbologia;
    QString texto;
    BarcodeFormat formato;
    QString leido;
  } casos[] = {
      {"128", QStringLiteral("40107000123"), BarcodeFormat::Code128, QStringLiteral("40107000123")},
      {"39", QStringLiteral("tk-40107"), BarcodeFormat::Code39, QStringLiteral("TK-40107")},
      {"2/5", QStringLiteral("4010700012"), BarcodeFormat::ITF, QStringLiteral("4010700012")},
      {"2/5", QStringLiteral("401070001"), BarcodeFormat::ITF, QStringLiteral("4010700010")},
      {"Codabar", QStringLiteral("40107000123"), BarcodeFormat::Codabar, QStringLiteral("40107000123")},
  };
  // Each case is drawn and read at 203, 300 and 600 dpi.
  for (int dpi : {203, 300, 600})
    for (const auto& c : casos)
      EXPECT_EQ(DibujarYLeer(QLatin1String(c.simbologia), c.texto, c.formato, dpi), c.leido)
          << c.simbologia << " " << c.texto.toStdString() << " at " << dpi << " dpi";
}

TEST(DibujarCodigo, ScannerReadsEveryCharacterOfEachTable) {
  // At 600 dpi. The 30 % wider spaces leave the Code 128 symbols with 4-module elements
  // ("h".."~") little tolerance at thermal-printer resolutions; ticket numbers are digits.
  QString codigoB;
  for (int codigo = 32; codigo <= 126; ++codigo) codigoB += QChar(codigo);
  // The 95 characters of code set B go in pieces of 24, the last of 23, so every character is read
  // somewhere.
  for (int i = 0; i < codigoB.size(); i += 24) {
    const QString trozo = codigoB.mid(i, 24);
    EXPECT_EQ(DibujarYLeer(QStringLiteral("128"), trozo, ZXing::BarcodeFormat::Code128, 600), trozo);
  }
  const QString todos39 = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%");
  EXPECT_EQ(DibujarYLeer(QStringLiteral("39"), todos39, ZXing::BarcodeFormat::Code39, 600), todos39);
  const QString todosCodabar = QStringLiteral("0123456789-$:/.+");
  EXPECT_EQ(DibujarYLeer(QStringLiteral("Codabar"), todosCodabar, ZXing::BarcodeFormat::Codabar, 600), todosCodabar);
  EXPECT_EQ(DibujarYLeer(QStringLiteral("2/5"), QStringLiteral("01234567899876543210"), ZXing::BarcodeFormat::ITF, 600),
            QStringLiteral("01234567899876543210"));
}
