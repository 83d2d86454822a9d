#pragma once
// The additive text cipher of stored passwords and ticket check keys. Stored passwords and
// printed tickets depend on its exact arithmetic on code page 1252 codes.
#include <QString>

namespace velmora {

inline const QString kClaveContrasenas = QStringLiteral("570926kveb");

QString Cifrar(const QString& texto, const QString& llave);
QString Descifrar(const QString& texto, const QString& llave);

}  // namespace velmora
