#pragma once
// A document could not be printed: port, queue, printer or barcode. The text is shown to the
// clerk by the operation that was printing, so it is Spanish and names what failed.
#include <QString>
#include <stdexcept>

#include "core/Diario.h"

namespace velmora {

class ErrorImpresion : public std::runtime_error {
 public:
  // Every failed print reaches the log, whatever the clerk is then told.
  explicit ErrorImpresion(const QString& texto) : std::runtime_error(texto.toStdString()) {
    qCWarning(lcDiario).noquote() << QStringLiteral("impresión fallida:") << texto;
  }
  QString Texto() const { return QString::fromStdString(what()); }
};

}  // namespace velmora
