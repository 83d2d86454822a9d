#pragma once
// Files written whole or not at all. Every file the terminal writes (exports, the day sheet,
// the print settings, the installation and state files) goes through here: the bytes go to a
// temporary file in the destination's own folder, are flushed to the disk, checked by size and
// only then renamed over the old file. A full disk, a file-size limit or a folder that cannot
// be written leaves the old file as it was and is reported, never taken for success.
#include <QByteArray>
#include <QList>
#include <QString>
#include <stdexcept>
#include <utility>

namespace velmora {

class ErrorArchivo : public std::runtime_error {
 public:
  // `ruta`: the file the user named; `causa`: why it could not be written, in Spanish.
  ErrorArchivo(const QString& ruta, const QString& causa)
      : std::runtime_error((ruta + QStringLiteral(": ") + causa).toStdString()), ruta_(ruta), causa_(causa) {}
  const QString& Ruta() const { return ruta_; }
  const QString& Causa() const { return causa_; }
  // "No se pudo escribir RUTA: CAUSA"
  QString Texto() const;

 private:
  QString ruta_, causa_;
};

// The reason for a system error number, as a clerk reads it.
QString CausaArchivo(int err);

// Throws ErrorArchivo when `ruta` can never be written as a whole file: its folder is missing,
// or the name is a folder, a device, a pipe or anything else that is not a regular file.
void ComprobarDestino(const QString& ruta);

// Several files written together: either every one is replaced or none is. The same file
// named twice is refused before anything is written.
class EscrituraConjunta {
 public:
  void Agregar(const QString& ruta, QByteArray datos);
  // Throws ErrorArchivo naming the first file that failed; the old files are then untouched.
  void Confirmar();

 private:
  QList<std::pair<QString, QByteArray>> archivos_;
};

// One file, whole or not at all. Throws ErrorArchivo.
void EscribirArchivoEntero(const QString& ruta, const QByteArray& datos);

// The same path, as the file system resolves it (symbolic links and "..": the file a name
// reaches), for telling whether two names are one file.
QString RutaReal(const QString& ruta);

}  // namespace velmora
