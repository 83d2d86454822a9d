/*
 * Tests the page printing route. ImprimirTexto splits text into lines on a surface, and
 * SuperficieImagen draws those lines and rectangles, measured in twips, onto an image. The tests
 * also cover PaginaMuestra's sample page built from a settings file, route choice, printer names,
 * and the PDF files that ImprimirMuestra writes when the Instalacion names a print folder. Output
 * is checked against SuperficieGrabadora's recorded calls, by scanning an image for inked rows,
 * and by running pdftotext and rendering the PDF to read its barcode. Failures reach the caller as
 * ErrorImpresion with a readable text.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "LecturaCodigo.h"
#include "printing/PagePrinting.h"
#include "printing/PageSurface.h"
#include "printing/PrintError.h"
#include "printing/PrintRoute.h"
#include "printing/PrintSettings.h"
#include "printing/SamplePrint.h"

using namespace velmora;

namespace {

// Rows of the image that hold any dark pixel, grouped into bands [first, last].
QList<QPair<int, int>> BandasConTinta(const QImage& imagen, int x0, int x1) {
  // A row is inked when any pixel from x0 up to x1 (exclusive) is darker than grey 128. A row
  // right after the last band extends it, and any gap starts a new band, so rows 200..219 give
  // {200, 219}.
  QList<QPair<int, int>> bandas;
  for (int y = 0; y < imagen.height(); ++y) {
    bool tinta = false;
    for (int x = x0; x < x1 && !tinta; ++x) tinta = qGray(imagen.pixel(x, y)) < 128;
    if (!tinta) continue;
    if (!bandas.isEmpty() && bandas.back().second == y - 1)
      bandas.back().second = y;
    else
      bandas.append({y, y});
  }
  return bandas;
}

}  // namespace

TEST(ImprimirTexto, EmptyTextLeavesTheSurfaceUntouchedCrLfSplitsLines) {
  SuperficieGrabadora g;
  // Empty text records no call at all, not even an empty line.
  ImprimirTexto(g, QString());
  EXPECT_TRUE(g.llamadas.isEmpty());
  ImprimirTexto(g, QStringLiteral("CH 5\r\nTAQUILLA: ANA"));
  ImprimirTexto(g, QStringLiteral("."), 10, 10);
  ImprimirTexto(g, QStringLiteral("A\r\n\r\nB\nC"));
  // Only \r\n splits: "\r\n\r\n" gives an empty line, and a bare \n stays inside "B\nC".
  EXPECT_EQ(g.lineas, (QStringList{"CH 5", "TAQUILLA: ANA", ".", "A", "", "B\nC"}));
}

TEST(SuperficieImagen, LinesGoDownFromTheTopRectanglesStayWhereTheyAre) {
  // 1440 twips make an inch, so 4 inches at 100 dpi is 400 pixels and one pixel is 14.4 twips.
  SuperficieImagen s(4 * 1440, 4 * 1440, 100);  // 400 x 400 pixels
  s.Fuente(QStringLiteral("MS Sans Serif"));
  s.TamanoFuente(12);
  s.FinDocumento();  // nothing drawn yet: nothing happens
  ImprimirTexto(s, QStringLiteral("HHHH\r\nHHHH"));
  s.TamanoFuente(0);  // settings never saved: the size stays
  ImprimirTexto(s, QStringLiteral("HHHH"));
  s.Rectangulo(1440, 2880, 144, 288);  // one inch in, two down: pixels 100..109 x 200..219
  s.FinDocumento();
  const QImage& im = s.Imagen();

  // The text lies in columns 0..89, left of the rectangle at column 100, so this scan sees only
  // the three lines.
  const auto lineas = BandasConTinta(im, 0, 90);
  ASSERT_EQ(lineas.size(), 3);
  EXPECT_LT(lineas[0].first, 10);  // the first line starts at the top
  const int paso = lineas[1].first - lineas[0].first;
  EXPECT_GT(paso, 10);             // 12 points at 100 dpi: about 17 pixels a line
  EXPECT_NEAR(lineas[2].first - lineas[1].first, paso, 1);  // fractional line spacing

  // 144 by 288 twips at 14.4 twips a pixel is 10 by 20 pixels, inclusive from (100, 200) to (109,
  // 219), with white just outside.
  EXPECT_EQ(BandasConTinta(im, 100, 110), (QList<QPair<int, int>>{{200, 219}}));
  EXPECT_EQ(qGray(im.pixel(100, 200)), 0);
  EXPECT_EQ(qGray(im.pixel(109, 219)), 0);
  EXPECT_EQ(qGray(im.pixel(110, 219)), 255);
  EXPECT_EQ(qGray(im.pixel(99, 200)), 255);
}

TEST(PaginaMuestra, SettingsFileOfWindows2SizeNineNoBarcodeGivesPageTicketsWithoutBarcode) {
  QTemporaryDir carpeta;
  const QString archivo = carpeta.filePath(QStringLiteral("TPD2.bin"));
  {
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One record: the quoted printer name, then three numbers, the last being the font size of 9
    // that the page uses.
    f.write("\"WINDOWS2:\",1,0,9\r\n");
  }
  ConfImpresion conf = ConfImpresionDeInicio(archivo);
  // A WINDOWS2: printer sends CAJA1's TICKETS down the page route.
  ASSERT_EQ(ElegirRuta(conf, QStringLiteral("CAJA1"), QStringLiteral("TICKETS")), velmora::Ruta::Pagina);
  SuperficieGrabadora g;
  PaginaMuestra(g, conf, QStringLiteral("40107000123"));
  // The font is set before the first line; the title is at size 10 and the rest at 9, and the page
  // ends with FinDocumento.
  EXPECT_EQ(g.llamadas, (QStringList{"Fuente MS Sans Serif", "Linea ---------------------------------------------",
                                     "TamanoFuente 10", "Linea          PRUEBA DE IMPRESIÓN", "TamanoFuente 9",
                                     "Linea ---------------------------------------------", "Linea BOLETO: 40107000123",
                                     "Linea ---------------------------------------------", "Linea .", "Linea .",
                                     "FinDocumento"}));

  conf.codbarras = 1;
  SuperficieGrabadora conCodigo;
  PaginaMuestra(conCodigo, conf, QStringLiteral("40107000123"));
  ASSERT_FALSE(conCodigo.rectangulos.isEmpty());
  // With codbarras = 1 a Code 128 code is drawn at (1000, 3400) with a module of 15; Start B opens
  // with a 2-module bar, so the first rectangle is 30 twips wide.
  EXPECT_EQ(conCodigo.rectangulos[0], QRectF(1000, 3400, 30, 900));  // Start B begins with a 2-module bar
  // With the barcode, four dot lines close the page instead of two.
  EXPECT_EQ(conCodigo.lineas.mid(conCodigo.lineas.size() - 4), (QStringList{".", ".", ".", "."}));
  EXPECT_EQ(conCodigo.llamadas.back(), QStringLiteral("FinDocumento"));
}

TEST(RutaPagina, WithoutAPrintFolderOrAPrinterItIsAClearError) {
  // The test only holds where no default printer exists, so it is skipped anywhere else.
  if (!QPrinterInfo::defaultPrinterName().isEmpty()) GTEST_SKIP() << "this machine has a default printer";
  EXPECT_TRUE(Impresora().isEmpty());
  try {
    // A default Instalacion names no print folder, so the route must find a printer and fails.
    AbrirSuperficiePagina(Instalacion{});
    FAIL() << "no error";
  } catch (const ErrorImpresion& e) {
    EXPECT_EQ(e.Texto(), QStringLiteral("No hay una impresora predeterminada en este equipo"));
  }
}

TEST(NombreImpresora, TextBeforeTheFirstCommaUpperCased) {
  EXPECT_EQ(NombreImpresora(QStringLiteral("Tickets,winspool,Ne01:")), QStringLiteral("TICKETS"));
  EXPECT_EQ(NombreImpresora(QStringLiteral("epson_tm")), QStringLiteral("EPSON_TM"));
  EXPECT_EQ(NombreImpresora(QString()), QString());
}

class RutaPaginaPdf : public ::testing::Test {
 protected:
  // carpetaImpresion points at a pdf subfolder of a new temporary folder, so printing has to
  // create that subfolder.
  void SetUp() override { inst.carpetaImpresion = carpeta.filePath(QStringLiteral("pdf")); }
  QStringList Pdfs() const {
    // Sorted by name, so the list order matches the order of the file names.
    return QDir(inst.carpetaImpresion).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
  }
  QByteArray Ejecutar(const QString& programa, const QStringList& argumentos) {
    return test::EjecutarHerramienta(programa, argumentos);
  }
  QTemporaryDir carpeta;
  Instalacion inst;
};

TEST_F(RutaPaginaPdf, SampleShowsItsLinesTopToBottomAndAReadableBarcode) {
  ConfImpresion conf{QStringLiteral("WINDOWS2:"), 1, 1, 9};
  ASSERT_TRUE(ImprimirMuestra(conf, inst, QStringLiteral("40107000123")));
  ASSERT_EQ(Pdfs().size(), 1);
  const QString pdf = QDir(inst.carpetaImpresion).filePath(Pdfs().first());

  const QStringList lineas = QString::fromUtf8(Ejecutar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}))
                                 .split(u'\n', Qt::SkipEmptyParts);
  const QStringList esperadas = {QString(45, u'-'), QStringLiteral("PRUEBA DE IMPRESIÓN"), QString(45, u'-'),
                                 QStringLiteral("BOLETO: 40107000123"), QString(45, u'-'), QStringLiteral(".")};
  // Each expected line is searched for after the previous match, so the order is enforced while
  // pdftotext's other lines in between are skipped.
  int desde = 0;
  for (const QString& e : esperadas) {
    int i = desde;
    while (i < lineas.size() && lineas[i].trimmed() != e) ++i;
    ASSERT_LT(i, lineas.size()) << "missing or out of order: " << e.toStdString() << "\n"
                                << lineas.join(u'\n').toStdString();
    desde = i + 1;
  }

  const QString png = carpeta.filePath(QStringLiteral("pagina"));
  // The page is rendered to an image under the png path, and the barcode is read from that image.
  const QImage imagen = test::PaginaDePdf(pdf, png);
  ASSERT_FALSE(imagen.isNull());
  EXPECT_EQ(test::LeerCodigo(imagen, ZXing::BarcodeFormat::Code128), QStringLiteral("40107000123"));
}

TEST_F(RutaPaginaPdf, EveryDocumentIsANewFileNamedInPrintingOrder) {
  ConfImpresion conf{QStringLiteral("WINDOWS2:"), 1, 0, 8};
  for (const char* boleto : {"1", "2", "3"}) ASSERT_TRUE(ImprimirMuestra(conf, inst, QLatin1String(boleto)));
  const QStringList archivos = Pdfs();
  // Three prints leave three files, and sorted by name they hold tickets 1, 2 and 3 in that order.
  ASSERT_EQ(archivos.size(), 3);
  for (int i = 0; i < 3; ++i) {
    const QString texto = QString::fromUtf8(Ejecutar(QStringLiteral("pdftotext"),
                                                     {QDir(inst.carpetaImpresion).filePath(archivos[i]), QStringLiteral("-")}));
    EXPECT_TRUE(texto.contains(QStringLiteral("BOLETO: %1").arg(i + 1))) << archivos[i].toStdString();
  }
}

TEST_F(RutaPaginaPdf, AFolderThatCannotBeCreatedIsAClearError) {
  // A plain file stands where the folder's parent should be, so the folder cannot be made below
  // it.
  QFile bloqueo(carpeta.filePath(QStringLiteral("archivo")));
  ASSERT_TRUE(bloqueo.open(QIODevice::WriteOnly));
  inst.carpetaImpresion = bloqueo.fileName() + QStringLiteral("/pdf");
  ConfImpresion conf{QStringLiteral("WINDOWS2:"), 1, 0, 8};
  EXPECT_THROW(ImprimirMuestra(conf, inst), ErrorImpresion);
}
