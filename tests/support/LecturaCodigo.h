#pragma once
// Reads a linear barcode back from an image with zxing, as a counter scanner would.
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include "QtPrinters.h"

namespace velmora::test {

// Runs one of poppler's tools (pdftotext, pdftoppm) and returns what it printed.
inline QByteArray EjecutarHerramienta(const QString& programa, const QStringList& argumentos) {
  QProcess p;
  p.start(programa, argumentos);
  EXPECT_TRUE(p.waitForFinished(60000)) << programa.toStdString();
  EXPECT_EQ(p.exitCode(), 0) << programa.toStdString() << p.readAllStandardError().toStdString();
  return p.readAllStandardOutput();
}

// The first page of a PDF as a 300 dpi grey image, rendered through `base`.png.
inline QImage PaginaDePdf(const QString& pdf, const QString& base) {
  EjecutarHerramienta(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
                                                   QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base});
  return QImage(base + QStringLiteral(".png"));
}


inline QString LeerCodigo(const QImage& imagen, ZXing::BarcodeFormat formato) {
  const QImage gris = imagen.convertToFormat(QImage::Format_Grayscale8);
  const ZXing::ImageView vista(gris.constBits(), gris.width(), gris.height(), ZXing::ImageFormat::Lum,
                               int(gris.bytesPerLine()));
  ZXing::DecodeHints pistas;
  pistas.setFormats(formato);
  pistas.setTryCode39ExtendedMode(false);
  const ZXing::Result r = ZXing::ReadBarcode(vista, pistas);
  return r.isValid() ? QString::fromStdString(r.text()) : QStringLiteral("<sin lectura>");
}

}  // namespace velmora::test
