#include "printing/PrintSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/ArchivoSeguro.h"
#include "core/CodePage1252.h"
#include "printing/PrintError.h"

namespace velmora {

namespace {

std::optional<QByteArray> PrimeraLinea(const QString& archivo) {
  // Opened without blocking and taken only when it is a regular file: a pipe or a device put
  // in its place must not hold the program waiting for a writer.
  const int fd = ::open(QFile::encodeName(archivo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  QFile f;
  if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return std::nullopt;
  }
  return f.readLine(4096);
}

}  // namespace

std::optional<ConfImpresion> LeerArchivoImpresion(const QString& archivo) {
  const std::optional<QByteArray> leida = PrimeraLinea(archivo);
  if (!leida) return std::nullopt;
  const QString linea = DesdeCp1252(*leida).trimmed();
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
  // The old file stays whole until the new one is on the disk: a full disk must not leave the
  // next session with printing off.
  try {
    EscribirArchivoEntero(archivo, linea);
  } catch (const ErrorArchivo& e) {
    throw ErrorImpresion(
        QStringLiteral("No se pudo guardar la configuración de impresión en %1: %2").arg(archivo, e.Causa()));
  }
}

ConfImpresion ConfImpresionDeInicio(const QString& archivo) {
  if (auto c = LeerArchivoImpresion(archivo)) return *c;
  ConfImpresion inicio;
  inicio.tamletra = 8;
  return inicio;
}

}  // namespace velmora
