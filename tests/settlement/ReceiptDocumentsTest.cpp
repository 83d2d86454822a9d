// The two payment receipts on both routes: exact raw bytes, and the page-surface calls.
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "printing/PageSurface.h"
#include "settlement/ReceiptDocuments.h"

using namespace velmora;

namespace {

// Ends every line of both raw receipts. The expected byte strings are built from it, so the exact
// bytes between lines are compared and not just the text.
const QByteArray E("\x1B\x19\r\n");

// One receipt is reused by every test. tamletra is 9 so the page tests can tell a size taken from
// it apart from a fixed size.
ReciboCobro Recibo() {
  ReciboCobro r;
  r.nuBoleto = QStringLiteral("40107155");
  r.monto = QStringLiteral("$1,234.50");
  r.fechaPago = QDate(2027, 1, 9);
  r.hora = QTime(16, 5, 9);
  r.ch = QStringLiteral("HIPODROMO LA RINCONADA");
  r.nombre = QStringLiteral("ANA PEÑA");
  r.tamletra = 9;
  return r;
}

QStringList Lineas(std::initializer_list<QString> l) { return QStringList(l); }

}  // namespace

// The fields come out in this receipt's own form. The pay day 9 January 2027 prints as 09-01-2027,
// the time is zero-padded as 16:05:09, and the place is CENTRO HIPICO followed by ch. A 39-dash
// rule comes near the end.
TEST(Recibos, TableGameRawReceiptIsExact) {
  const QByteArray esperado = QByteArray(12, ' ') + "COBRO DE JUGADA" + E + E + E +
                              "CENTRO HIPICO HIPODROMO LA RINCONADA" + E + "FECHA: 09-01-2027" + E +
                              "HORA: 16:05:09" + E + "BOLETO: 40107155" + E + "TAQUILLA ANA PE\xD1" "A\r\n" + E +
                              "MONTO COBRADO : $1,234.50" + E + E + "     \xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1GRACIAS POR JUGAR!!!!!!!!      " + E +
                              E + E + E + QByteArray(39, '-') + E + E + E + E + E;
  EXPECT_EQ(RawReciboTabla(Recibo()), esperado);
}

// This receipt leaves out the place and the clerk's name. It frames the title between two 33-dash
// rules and puts its own escape sequence after the closing blank lines.
TEST(Recibos, LosPuestosRawReceiptIsExactAndEndsWithTheCut) {
  const QByteArray g(33, '-');
  const QByteArray esperado = g + E + "        COBRO DE JUGADA       " + E + g + E + E + E + "FECHA: 09-01-2027" + E +
                              "HORA: 16:05:09" + E + "BOLETO: 40107155" + E + E + "MONTO COBRADO : $1,234.50" + E + E +
                              "        GRACIAS POR JUGAR     " + E + E + E + E + E + E + "\x1Bm\r\n";
  EXPECT_EQ(RawReciboPuestos(Recibo()), esperado);
}

TEST(Recibos, PageReceiptsTakeTheirFontSizeAndLines) {
  const QString g(61, u'-');
  // The recorder is checked through two lists: llamadas, the surface calls in order written as
  // text, and lineas, the text lines written.
  SuperficieGrabadora tabla;
  PaginaReciboTabla(tabla, Recibo());
  EXPECT_EQ(tabla.llamadas.mid(0, 2), Lineas({QStringLiteral("Fuente MS Sans Serif"), QStringLiteral("TamanoFuente 9")}));
  EXPECT_EQ(tabla.lineas,
            Lineas({g, QString(24, u' ') + QStringLiteral("COBRO DE JUGADA"), g,
                    QStringLiteral("CENTRO HIPICO HIPODROMO LA RINCONADA"), QStringLiteral("."),
                    QStringLiteral("TAQUILLA: ANA PEÑA"), QStringLiteral("FECHA: 09-01-2027"),
                    QStringLiteral("BOLETO: 40107155"), g, QStringLiteral("MONTO COBRADO : $1,234.50"), g,
                    QStringLiteral("."), QStringLiteral("."), QStringLiteral("."), QStringLiteral(".")}));
  EXPECT_EQ(tabla.llamadas.last(), QStringLiteral("FinDocumento"));

  // Los Puestos: size 10 whatever tamletra says; no CENTRO HIPICO line.
  SuperficieGrabadora puestos;
  // The same receipt on the other page layout. Here the title is indented by 25 spaces instead of
  // 24.
  PaginaReciboPuestos(puestos, Recibo());
  EXPECT_EQ(puestos.llamadas.mid(0, 2), Lineas({QStringLiteral("Fuente MS Sans Serif"), QStringLiteral("TamanoFuente 10")}));
  EXPECT_EQ(puestos.lineas,
            Lineas({g, QString(25, u' ') + QStringLiteral("COBRO DE JUGADA"), g, QStringLiteral("."),
                    QStringLiteral("TAQUILLA: ANA PEÑA"), QStringLiteral("FECHA: 09-01-2027"),
                    QStringLiteral("BOLETO: 40107155"), g, QStringLiteral("MONTO COBRADO : $1,234.50"), g,
                    QStringLiteral("."), QStringLiteral("."), QStringLiteral("."), QStringLiteral(".")}));
  EXPECT_EQ(puestos.llamadas.last(), QStringLiteral("FinDocumento"));
  // A single size call means the size is set once at the start and never changed later in the
  // document.
  EXPECT_EQ(puestos.llamadas.filter(QStringLiteral("TamanoFuente")).size(), 1);
}
