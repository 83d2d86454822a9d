/*
 * Tests how a ticket becomes printer output. RawBoletoTabla and RawBoletoPuestos build the byte
 * stream for ticket printers from a BoletoImpreso, with an optional ESC/POS barcode command.
 * PaginaBoletoTabla and PaginaBoletoPuestos draw the same ticket on a page surface; here that
 * surface is a SuperficieGrabadora that records its calls and barcode rectangles for comparison.
 * Boleto() gives one filled ticket that each test adjusts, and Cola() is the expected tail of the
 * table ticket's bytes. The ticket code and key helpers that these tickets carry are checked here
 * as well.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "core/CodePage1252.h"
#include "core/Formats.h"
#include "printing/PageSurface.h"
#include "sales/TicketDocuments.h"
#include "sales/TicketIssue.h"
#include "session/Cifrado.h"

using namespace velmora;

namespace {

// Every raw line ends with these bytes; the expected tickets are built by joining text with E.
const QByteArray E("\x1B\x19\r\n");  // the line end of the ticket printers

// impresionDatos picks the company lines: 1 prints empresa and rif, 2 prints the four *Empresa
// fields, and 0 prints none. codbarras 1 asks for a barcode. carrera 205 is printed as 5 in every
// layout below.
BoletoImpreso Boleto() {
  BoletoImpreso b;
  b.juego = 1;
  b.nuBoleto = QStringLiteral("40107123");
  b.carrera = 205;
  b.caballo = 3;
  b.nombreCaballo = QStringLiteral("RAYO");
  b.tablas = 2;
  b.monto = 12.5;
  b.fecha = QDate(2027, 1, 7);
  b.hora = QTime(14, 35, 10);
  b.etiquetaMoneda = QStringLiteral("$");
  b.impresionDatos = 1;
  b.empresa = QStringLiteral("HIPICA VELMORA");
  b.rif = QStringLiteral("J-1");
  // The Ñ checks that the raw ticket turns text into code page 1252 bytes.
  b.ch = QStringLiteral("CENTRO ÑU");
  b.nombre = QStringLiteral("ANA PEREZ");
  b.nameEmpresa = QStringLiteral("EMP");
  b.rifEmpresa = QStringLiteral("R");
  b.direccionEmpresa = QStringLiteral("D");
  b.tlfEmpresa = QStringLiteral("T");
  b.codbarras = 1;
  b.tamletra = 9;
  return b;
}

// Tail shared by all three company options: group, clerk, date and time with no space between
// them, code, race, horse, tables, cost, two empty lines and a final printer command.
QByteArray Cola() {
  return QByteArray("CH CENTRO \xD1U") + E + "TAQUILLA ANA PEREZ" + E + "F: 07-01-2027H: 14:35:10" + E +
         "BOLETO: 40107123" + E + "CARRERA: 5" + E + "CABALLO: (3) RAYO" + E + "N\xBA DE TABLAS: 2" + E +
         "COSTO DEL BOLETO: $12.50" + E + E + E + "\x1B" "d\x01\r\n";
}

}  // namespace

TEST(BoletoTabla, RawBytesForEachCompanyDataOption) {
  // Header of the table ticket: 40 asterisks, the game title indented by 12 spaces, and 40
  // asterisks again.
  const QByteArray cabeza = QByteArray(40, '*') + E + QByteArray(12, ' ') + "VENTA DINAMICAS" + E + QByteArray(40, '*');
  BoletoImpreso b = Boleto();
  EXPECT_EQ(RawBoletoTabla(b), cabeza + E + " HIPICA VELMORA" + E + " J-1" + E + Cola());
  b.impresionDatos = 2;
  EXPECT_EQ(RawBoletoTabla(b), cabeza + E + " EMP" + E + " R" + E + " D" + E + " T" + E + Cola());
  // Without company data the asterisk line runs straight into the betting-house line.
  b.impresionDatos = 0;
  EXPECT_EQ(RawBoletoTabla(b), cabeza + Cola());
  // Game 2 switches the title to Tabla Fija; the rest of the header stays the same.
  b.juego = 2;
  EXPECT_TRUE(RawBoletoTabla(b).startsWith(QByteArray(40, '*') + E + QByteArray(12, ' ') + "VENTA TABLA FIJA" + E));
}

TEST(BoletoTabla, RawAmountInEachCurrency) {
  BoletoImpreso b = Boleto();
  b.monto = 40;
  const struct {
    const char* etiqueta;
    QByteArray linea;
  } casos[] = {{"$", "COSTO DEL BOLETO: $40.00"}, {"BS", "COSTO DEL BOLETO: " + ACp1252(FormatoMoneda(40, "BS"))}};
  for (const auto& c : casos) {
    b.etiquetaMoneda = QString::fromLatin1(c.etiqueta);
    for (const bool puestos : {false, true}) {
      // Game 3 for the puestos layout, so both raw builders are checked for each currency.
      b.juego = puestos ? 3 : 1;
      const QByteArray raw = puestos ? RawBoletoPuestos(b) : RawBoletoTabla(b);
      EXPECT_TRUE(raw.contains(E + c.linea + E)) << c.etiqueta << puestos << "\n" << raw.toStdString();
    }
  }
  // In BS the decimals are separated by a comma, e.g. 40 gives "Bs.S40,00".
  EXPECT_EQ(FormatoMoneda(40, QStringLiteral("BS")), QStringLiteral("Bs.S40,00"));
}

// The barcode of an ESC/POS command, read back as the printer reads it: GS k 73 n "{B" data.
QString CodigoDelComando(const QByteArray& raw) {
  const int k = raw.indexOf(QByteArray("\x1Dk\x49"));
  // No barcode command means no code.
  if (k < 0) return QString();
  // Read as unsigned so a length above 127 does not turn negative.
  const int n = static_cast<unsigned char>(raw[k + 3]);
  const QByteArray datos = raw.mid(k + 4, n);
  // Data that does not start with the "{B" prefix gives an empty string.
  return datos.startsWith("{B") ? QString::fromLatin1(datos.mid(2)) : QString();
}

TEST(BoletoTabla, AnEscPosPrinterDrawsTheBarcodeItself) {
  // The whole command up to the code is written out; the length byte before "{B" counts the prefix
  // and the eight digits.
  const QByteArray barras = QByteArray("\x1Dh\x50\x1Dw\x02\x1DH\x02\x1Dk\x49\x0A{B40107123", 23) + "\r\n";
  BoletoImpreso b = Boleto();
  const QByteArray sin = RawBoletoTabla(b);
  const QByteArray con = RawBoletoTabla(b, true);
  const QByteArray costo = "COSTO DEL BOLETO: $12.50" + E;
  // The command goes right after the amount; every other byte is the ticket without it.
  EXPECT_EQ(con, QByteArray(sin).replace(costo, costo + barras));
  // Reading the command back gives exactly the ticket code.
  EXPECT_EQ(CodigoDelComando(con), b.nuBoleto);

  b.juego = 3;
  b.nuBoleto = QStringLiteral("30107124");
  EXPECT_EQ(CodigoDelComando(RawBoletoPuestos(b, true)), QStringLiteral("30107124"));
  // On the puestos ticket the command comes at the end, followed by two empty lines and the two
  // final commands. The first 12 bytes of barras are the command up to its length byte, and the
  // rest is rebuilt with the puestos code.
  EXPECT_TRUE(RawBoletoPuestos(b, true).endsWith(barras.left(12) + "\x0A{B30107124\r\n" + E + E + "\x1B" "d\x01\r\n"
                                                 "\x1B" "m\r\n"));
  // A ticket printed without its barcode, or a printer without ESC/POS, has no command.
  EXPECT_FALSE(RawBoletoPuestos(b).contains("\x1Dk"));
  // A ticket without barcode gets no command even when the printer takes ESC/POS.
  b.codbarras = 0;
  EXPECT_FALSE(RawBoletoPuestos(b, true).contains("\x1Dk"));
}

TEST(BoletoTabla, PageLinesAndBarcodePlace) {
  // SuperficieGrabadora records each drawing call as text and each barcode bar as a rectangle.
  SuperficieGrabadora s;
  PaginaBoletoTabla(s, Boleto());
  const QString g(45, u'-');
  const QStringList esperado = {
      "Fuente MS Sans Serif", "Linea " + g, "TamanoFuente 10", "Linea          VENTA DINAMICAS", "TamanoFuente 9",
      "Linea " + g, "Linea  HIPICA VELMORA", "Linea  J-1", "Linea CH CENTRO ÑU", "Linea TAQUILLA: ANA PEREZ",
      "Linea F: 07-01-2027 H: 14:35:10", "Linea BOLETO: 40107123", "Linea CARRERA: 5", "Linea Nº DE TABLAS: 2",
      "Linea CABALLO: (3) RAYO", "Linea " + g, "Linea COSTO DEL BOLETO: $12.50", "Linea " + g, "Linea .", "Linea ."};
  ASSERT_GT(s.llamadas.size(), esperado.size());
  EXPECT_EQ(s.llamadas.mid(0, esperado.size()), esperado);
  ASSERT_FALSE(s.rectangulos.isEmpty());
  // The barcode is drawn at (1000, 3400) in page units, 900 high.
  EXPECT_EQ(s.rectangulos.first().topLeft(), QPointF(1000, 3400));
  EXPECT_EQ(s.rectangulos.first().height(), 900);
  EXPECT_EQ(s.rectangulos.first().width(), 2 * 15);  // Start B begins with a 2-module bar
  // Whatever the barcode adds, the page ends with two dot lines and FinDocumento.
  EXPECT_EQ(s.llamadas.mid(s.llamadas.size() - 3), (QStringList{"Linea .", "Linea .", "FinDocumento"}));

  BoletoImpreso sin = Boleto();
  sin.codbarras = 0;
  SuperficieGrabadora s2;
  PaginaBoletoTabla(s2, sin);
  EXPECT_TRUE(s2.rectangulos.isEmpty());
  // Without a barcode the page has the same lines, and nothing is drawn between them and
  // FinDocumento.
  EXPECT_EQ(s2.llamadas, esperado + QStringList{"FinDocumento"});
}

TEST(CodigoBoleto, GameDigitMonthDaySerial) {
  // Game 1 gives digit 4, then month and day "0107", then the serial with no padding.
  EXPECT_EQ(CodigoBoleto(1, QDate(2027, 1, 7), 55), QStringLiteral("4010755"));
  EXPECT_EQ(CodigoBoleto(2, QDate(2026, 3, 15), 10234), QStringLiteral("2031510234"));
  // Game 3 keeps 3; 1 December with serial 1 gives "3" + "1201" + "1".
  EXPECT_EQ(CodigoBoleto(3, QDate(2026, 12, 1), 1), QStringLiteral("312011"));
  // Each key uses the code as the cipher key over one value, then the group, then the code: 7 for
  // llave1, 12.5 for llave2 and 3 for llave3.
  const Llaves k = CalcularLlaves(QStringLiteral("4010755"), 7, 12.5, 3, QStringLiteral("G1"));
  EXPECT_EQ(k.llave1, Cifrar(QStringLiteral("4010755"), QStringLiteral("7G14010755")));
  EXPECT_EQ(k.llave2, Cifrar(QStringLiteral("4010755"), QStringLiteral("12.5G14010755")));
  EXPECT_EQ(k.llave3, Cifrar(QStringLiteral("4010755"), QStringLiteral("3G14010755")));
}

TEST(BoletoPuestos, RawBytesEndWithFeedAndCut) {
  BoletoImpreso b = Boleto();
  b.juego = 3;
  b.nuBoleto = QStringLiteral("30107124");
  // The puestos ticket prints the race as typed, "CAR: 205", unlike the table ticket's "CARRERA:
  // 5".
  b.carreraTecleada = QStringLiteral("205");
  b.usuario = QStringLiteral("taq1");
  b.puestoCorto = QStringLiteral("10a2,5");
  b.monto = 250;
  const QByteArray g(34, '-');
  const QByteArray cola = "CH CENTRO \xD1U" + E + "TAQUILLA: taq1" + E + "F: 07-01-2027H: 14:35:10" + E +
                          "BOLETO: 30107124" + E + "CAR: 205CAB: 3" + E + "CABALLO: (3) RAYO" + E +
                          "PUESTO: 10a2,5" + E + "COSTO DEL BOLETO: $250.00" + E + E + E + "\x1B" "d\x01\r\n"
                          "\x1B" "m\r\n";
  // The puestos header uses 34 dashes around a title indented by four spaces.
  const QByteArray cabeza = g + E + "    Los Puestos" + E + g + E;
  EXPECT_EQ(RawBoletoPuestos(b), cabeza + " HIPICA VELMORA" + E + " J-1" + E + cola);
  b.impresionDatos = 2;
  EXPECT_EQ(RawBoletoPuestos(b), cabeza + " EMP" + E + " R" + E + " D" + E + " T" + E + cola);
  b.impresionDatos = 0;
  EXPECT_EQ(RawBoletoPuestos(b), cabeza + cola);
}

TEST(BoletoPuestos, PageLinesAndBarcode) {
  BoletoImpreso b = Boleto();
  b.juego = 3;
  b.nuBoleto = QStringLiteral("30107124");
  b.usuario = QStringLiteral("taq1");
  b.puestoCorto = QStringLiteral("3N");
  // A four-digit dollar amount shows the thousands separator: 1234.5 becomes "$1,234.50".
  b.monto = 1234.5;
  b.etiquetaMoneda = QStringLiteral("$");
  SuperficieGrabadora s;
  PaginaBoletoPuestos(s, b);
  const QString g(45, u'-');
  const QStringList esperado = {
      "Fuente MS Sans Serif", "Linea " + g, "TamanoFuente 10", "Linea              LOS PUESTOS     ",
      "TamanoFuente 9", "Linea  HIPICA VELMORA", "Linea  J-1", "Linea " + g, "Linea CH CENTRO ÑU", "Linea .",
      "Linea TAQUILLA: taq1", "Linea F: 07-01-2027 H: 14:35:10", "Linea BOLETO: 30107124", "Linea CARRERA: 5",
      "Linea CABALLO: (3) RAYO", "Linea PUESTO: 3N", "Linea " + g, "Linea COSTO DEL BOLETO: $1,234.50", "Linea " + g,
      "Linea .", "Linea ."};
  ASSERT_GT(s.llamadas.size(), esperado.size());
  EXPECT_EQ(s.llamadas.mid(0, esperado.size()), esperado);
  EXPECT_EQ(s.llamadas.mid(s.llamadas.size() - 3), (QStringList{"Linea .", "Linea .", "FinDocumento"}));
  ASSERT_FALSE(s.rectangulos.isEmpty());
  EXPECT_EQ(s.rectangulos.first().topLeft(), QPointF(1000, 3400));
}
