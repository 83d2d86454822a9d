/*
 * Tests of the day summary sheet along its two print routes. RawHojaDia builds the byte stream
 * sent to ticket printers. PaginaHojaDia draws the same figures on a page surface, here a recorder
 * that logs each call as text. TextoCarreraHoja chooses the race line. One filled HojaDia feeds
 * both routes, and each test compares the exact output.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "cash/DaySheet.h"
#include "printing/PageSurface.h"

using namespace velmora;

namespace {

// Every raw line ends with these four bytes; the blank lines and the closing tail are built from
// repeats of it.
const QByteArray E("\x1B\x19\r\n");  // the line end of the ticket printers

// The eleven boxes are, in order: sale, prizes paid, to pay, balance, cash, tickets sold, paid, to
// pay, voided, paid today and day's cash. The sheet prints box 9, paid today, after the cash line
// and before box 10.
HojaDia Hoja(int juego = 1) {
  HojaDia h;
  h.juego = juego;
  // The Ñ checks text encoding: the raw route writes it as the single byte 0xD1, while the page
  // route keeps it as text.
  h.ch = QStringLiteral("CENTRO ÑU");
  h.nombre = QStringLiteral("ANA PEREZ");
  h.fecha = QDate(2027, 1, 7);
  h.hora = QTime(18, 30, 5);
  h.carrera = QStringLiteral("DE LA 0 HASTA LA 3");
  h.moneda = QStringLiteral("$");
  h.cajas = {"$1,155.00", "$320.00", "$410.00", "$425.00", "$835.00", "7", "2", "2", "2", "$150.00", "$1,005.00"};
  h.tamletra = 9;
  return h;
}

}  // namespace

// Each game gets its own title after a 12-space margin and three line ends; everything after that
// is shared. The sheet closes with seven extra line ends and a fixed escape sequence.
TEST(HojaDelDia, RawRouteByteForByte) {
  const QByteArray cuerpo = QByteArray("CENTRO HIPICO CENTRO \xD1U") + E + "TAQUILLA ANA PEREZ" + E +
                            "FECHA: 07/01/2027" + E + "HORA: 18:30:05" + E + "CARRERA: DE LA 0 HASTA LA 3" + E +
                            "MONEDA: $" + E + "VENTA : $1,155.00" + E + "PREMIOS PAGADOS : $320.00" + E + "POR PAGAR : $410.00" + E +
                            "SALDO : $425.00" + E + QByteArray(33, '-') + E + "MONTO EN CAJA : $835.00" + E +
                            "PAGADO HOY : $150.00" + E + "CAJA DEL DIA : $1,005.00" + E + QByteArray(33, '-') + E + "BOLETOS VENDIDOS : 7" + E + "BOLETOS PAGADOS  : 2" + E +
                            "BOLETOS POR PAGAR: 2" + E + "BOLETOS ANULADOS : 2" + E + E.repeated(7) +
                            "\x1B"
                            "d\x01\r\n";
  const QByteArray margen(12, ' ');
  EXPECT_EQ(RawHojaDia(Hoja(1)), margen + "---- JUEGO TABLAS DINAMICAS ----" + E + E + E + cuerpo);
  EXPECT_EQ(RawHojaDia(Hoja(2)), margen + "---- JUEGO TABLA FIJA ----" + E + E + E + cuerpo);
  EXPECT_EQ(RawHojaDia(Hoja(3)), margen + "---- JUEGO DE LOS PUESTOS ----" + E + E + E + cuerpo);

  // Boxes no search has filled print as they stand: empty.
  HojaDia vacia = Hoja();
  // With no boxes at all, every label still prints, with nothing after it.
  vacia.cajas = {};
  const QByteArray raw = RawHojaDia(vacia);
  EXPECT_TRUE(raw.contains(E + "VENTA : " + E + "PREMIOS PAGADOS : " + E));
  EXPECT_TRUE(raw.contains(E + "BOLETOS ANULADOS : " + E + E));
}

// The page route sets the font and the size from `tamletra`, then writes a title, a "RESUMEN DE
// VENTAS" line and "." padding lines. Its separators are 35 dashes twice and then 36, and the page
// ends with FinDocumento.
TEST(HojaDelDia, PageRouteLineByLine) {
  SuperficieGrabadora s;
  PaginaHojaDia(s, Hoja(1));
  EXPECT_EQ(s.llamadas, QStringList({"Fuente MS Sans Serif",
                                     "TamanoFuente 9",
                                     "Linea                TABLAS DINAMICAS ---",
                                     "Linea                RESUMEN DE VENTAS",
                                     "Linea .",
                                     "Linea CENTRO HIPICO CENTRO ÑU",
                                     "Linea .",
                                     "Linea TAQUILLA: ANA PEREZ",
                                     "Linea FECHA: 07/01/2027",
                                     "Linea HORA: 18:30:05",
                                     "Linea CARRERA: DE LA 0 HASTA LA 3",
                                     "Linea MONEDA: $",
                                     "Linea " + QString(35, u'-'),
                                     "Linea VENTA : $1,155.00",
                                     "Linea PREMIOS PAGADOS : $320.00",
                                     "Linea POR PAGAR : $410.00",
                                     "Linea SALDO : $425.00",
                                     "Linea " + QString(35, u'-'),
                                     "Linea MONTO EN CAJA : $835.00",
                                     "Linea PAGADO HOY : $150.00",
                                     "Linea CAJA DEL DIA : $1,005.00",
                                     "Linea " + QString(36, u'-'),
                                     "Linea BOLETOS VENDIDOS : 7",
                                     "Linea BOLETOS PAGADOS  : 2",
                                     "Linea BOLETOS POR PAGAR: 2",
                                     "Linea BOLETOS ANULADOS : 2",
                                     "Linea .",
                                     "Linea .",
                                     "Linea .",
                                     "Linea .",
                                     "FinDocumento"}));

  // The other games change only the first line's title.
  for (const auto& [juego, titulo] :
       {std::pair{2, "               TABLA FIJA ---"}, std::pair{3, "               LOS PUESTOS ---"}}) {
    SuperficieGrabadora otra;
    PaginaHojaDia(otra, Hoja(juego));
    ASSERT_FALSE(otra.lineas.isEmpty());
    EXPECT_EQ(otra.lineas.first(), QString::fromUtf8(titulo));
  }
}

// An empty value or TODAS gives the span from race 0 to the last race, even when that is 0. Any
// other text passes through unchanged, including 203 with only 12 races.
TEST(HojaDelDia, RaceLineNamesTheRaceOrTheSpanOfTheDay) {
  EXPECT_EQ(TextoCarreraHoja(QString(), 3), QStringLiteral("DE LA 0 HASTA LA 3"));
  EXPECT_EQ(TextoCarreraHoja(QStringLiteral("TODAS"), 12), QStringLiteral("DE LA 0 HASTA LA 12"));
  EXPECT_EQ(TextoCarreraHoja(QStringLiteral("TODAS"), 0), QStringLiteral("DE LA 0 HASTA LA 0"));
  EXPECT_EQ(TextoCarreraHoja(QStringLiteral("05"), 12), QStringLiteral("05"));
  EXPECT_EQ(TextoCarreraHoja(QStringLiteral("203"), 12), QStringLiteral("203"));
}
