#include "printing/PrintSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include "core/CodePage1252.h"
#include "printing/PrintError.h"

namespace velmora {

std::optional<ConfImpresion> LeerArchivoImpresion(const QString& archivo) {
  QFile f(archivo);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  const QString linea = DesdeCp1252(f.readLine(4096)).trimmed();
  // A hand-edited file may have blanks around the fields and the port without its quotes;
  // without quotes the port ends at the first comma and its blanks are not part of it.
  static const QRegularExpression forma(
      QStringLiteral(R"re(^(?:"([^"]*)"|([^",]*))\s*,\s*(-?\d+)\s*,\s*(-?\d+)\s*,\s*(-?\d+)$)re"));
  const auto m = forma.match(linea);
  if (!m.hasMatch()) return std::nullopt;
  ConfImpresion c;
  c.puerto = m.hasCaptured(1) ? m.captured(1) : m.captured(2).trimmed();
  c.impresion = m.captured(3).toInt();
  c.codbarras = m.captured(4).toInt();
  c.tamletra = m.captured(5).toInt();
  return c;
}

void GuardarArchivoImpresion(const QString& archivo, const ConfImpresion& conf) {
  QDir().mkpath(QFileInfo(archivo).absolutePath());
  const QByteArray linea = '"' + ACp1252(conf.puerto) + "\"," + QByteArray::number(conf.impresion) + ',' +
                           QByteArray::number(conf.codbarras) + ',' + QByteArray::number(conf.tamletra) + "\r\n";
  QSaveFile f(archivo);
  if (!f.open(QIODevice::WriteOnly) || f.write(linea) != linea.size() || !f.commit())
    throw ErrorImpresion(QStringLiteral("No se pudo guardar la configuración de impresión en %1: %2")
                             .arg(archivo, f.errorString()));
}

ConfImpresion ConfImpresionDeInicio(const QString& archivo) {
  if (auto c = LeerArchivoImpresion(archivo)) return *c;
  ConfImpresion inicio;
  inicio.tamletra = 8;
  return inicio;
}

}  // namespace velmora
