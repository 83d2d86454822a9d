#pragma once
// Reads a linear barcode back from an image with zxing, as a counter scanner would.
#include <QImage>
#include <QString>

#include "QtPrinters.h"

#ifdef VELMORA_HAVE_ZXING
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

namespace velmora::test {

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
#endif
