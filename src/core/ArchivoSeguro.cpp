/*
 * Writes files all or nothing. ComprobarDestino refuses names that can never become a regular
 * file. EscribirTemporal writes each set of bytes to a hidden temporary beside the resolved
 * destination, syncs it and checks its size. Confirmar renames the temporaries over their
 * destinations only after all of them were written, and syncs each folder after its rename.
 * RutaReal resolves names so that two names for one file are caught. Every failure becomes an
 * ErrorArchivo with a Spanish cause from CausaArchivo.
 */
#include "core/ArchivoSeguro.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cerrno>
#include <cstring>

namespace velmora {

QString ErrorArchivo::Texto() const { return QStringLiteral("No se pudo escribir %1: %2").arg(ruta_, causa_); }

QString CausaArchivo(int err) {
  switch (err) {
    case ENOSPC: return QStringLiteral("no queda espacio en el disco");
    case EFBIG: return QStringLiteral("el archivo supera el tamaño que el sistema permite");
    case EDQUOT: return QStringLiteral("se agotó la cuota de disco del usuario");
    case EACCES:
    case EPERM: return QStringLiteral("sin permiso para escribir en esa carpeta");
    case EROFS: return QStringLiteral("el disco es de solo lectura");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("la carpeta no existe");
    case EISDIR: return QStringLiteral("es una carpeta");
    case EIO: return QStringLiteral("error de entrada/salida del disco");
    default: return QString::fromLocal8Bit(std::strerror(err));
  }
}

// An existing file is resolved fully, links included. For a new file the folder is resolved and
// the name is appended. If the folder is missing too, the path is only cleaned, so "x/../a.txt"
// becomes "a.txt" under the current folder.
QString RutaReal(const QString& ruta) {
  const QFileInfo info(ruta);
  if (info.exists()) return info.canonicalFilePath();
  const QString carpeta = info.absoluteDir().canonicalPath();
  return carpeta.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : carpeta + u'/' + info.fileName();
}

// stat follows links, so the file a link reaches is the one checked.
void ComprobarDestino(const QString& ruta) {
  if (ruta.isEmpty()) throw ErrorArchivo(ruta, QStringLiteral("no se indicó el nombre del archivo"));
  const QByteArray nombre = QFile::encodeName(RutaReal(ruta));
  struct stat st {};
  if (::stat(nombre.constData(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) throw ErrorArchivo(ruta, CausaArchivo(EISDIR));
    // A device or a pipe cannot be replaced by a whole file, and a pipe would hold the run.
    if (!S_ISREG(st.st_mode))
      throw ErrorArchivo(ruta, QStringLiteral("no es un archivo común (es un dispositivo, una tubería o un socket)"));
    return;
  }
  // Only "does not exist" goes on to the folder check; any other stat error, such as EACCES, is
  // reported at once.
  if (errno != ENOENT) throw ErrorArchivo(ruta, CausaArchivo(errno));
  const QFileInfo carpeta(QFileInfo(ruta).absolutePath());
  if (!carpeta.isDir()) throw ErrorArchivo(ruta, QStringLiteral("la carpeta %1 no existe").arg(carpeta.filePath()));
}

namespace {

// A written, flushed and checked temporary beside its destination.
struct Temporal {
  QString ruta;     // as the user named it, for messages
  QByteArray real;  // the destination the name reaches
  QByteArray temporal;
};

void Borrar(const QList<Temporal>& hechos) {
  for (const Temporal& t : hechos) ::unlink(t.temporal.constData());
}

Temporal EscribirTemporal(const QString& ruta, const QByteArray& datos) {
  Temporal t{ruta, QFile::encodeName(RutaReal(ruta)), {}};
  const int barra = t.real.lastIndexOf('/');
  // Hidden, beside the destination (a rename never crosses disks), and short enough for any name.
  t.temporal = t.real.left(barra + 1) + '.' + t.real.mid(barra + 1).left(120) + ".tmp-XXXXXX";
  const int fd = ::mkostemp(t.temporal.data(), O_CLOEXEC);
  if (fd < 0) throw ErrorArchivo(ruta, CausaArchivo(errno));
  // errno is read by the caller's argument before close and unlink can change it. The lambda
  // returns the error, and the caller throws it.
  const auto fallo = [&](int err) {
    ::close(fd);
    ::unlink(t.temporal.constData());
    return ErrorArchivo(ruta, CausaArchivo(err));
  };
  // The replaced file keeps its permissions; a new one gets the usual ones.
  struct stat previo {};
  // 07777 also keeps the setuid, setgid and sticky bits. The mode is set explicitly because
  // mkostemp creates the file readable by its owner only.
  const mode_t modo = ::stat(t.real.constData(), &previo) == 0 ? (previo.st_mode & 07777) : 0644;
  if (::fchmod(fd, modo) != 0) throw fallo(errno);
  qsizetype hecho = 0;
  while (hecho < datos.size()) {
    // Short writes continue from where they stopped, and EINTR retries. A write that returns 0 is
    // reported as ENOSPC.
    const ssize_t n = ::write(fd, datos.constData() + hecho, size_t(datos.size() - hecho));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw fallo(n < 0 ? errno : ENOSPC);
    hecho += n;
  }
  // Written is not stored: the disk may still refuse what the cache took.
  if (::fsync(fd) != 0) throw fallo(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) throw fallo(errno);
  if (st.st_size != datos.size()) {
    ::close(fd);
    ::unlink(t.temporal.constData());
    throw ErrorArchivo(ruta, QStringLiteral("el archivo quedó incompleto"));
  }
  // A failing close is treated as a failed write, and the temporary is removed.
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(t.temporal.constData());
    throw ErrorArchivo(ruta, CausaArchivo(err));
  }
  return t;
}

void SincronizarCarpeta(const QByteArray& archivo) {
  // qMax keeps "/" for a file at the root: "/a" gives lastIndexOf 0, so left(1) is "/".
  const QByteArray carpeta = archivo.left(qMax<qsizetype>(1, archivo.lastIndexOf('/')));
  const int fd = ::open(carpeta.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // the rename is done either way; this only hastens it to the disk
  ::close(fd);
}

}  // namespace

void EscrituraConjunta::Agregar(const QString& ruta, QByteArray datos) {
  archivos_.append({ruta, std::move(datos)});
}

// The work runs in three passes: every destination is checked and duplicates are refused by
// resolved path, every temporary is written, and then the renames follow in order. archivos_ is
// cleared only after full success.
void EscrituraConjunta::Confirmar() {
  QSet<QString> vistos;
  for (const auto& [ruta, datos] : archivos_) {
    ComprobarDestino(ruta);
    const QString real = RutaReal(ruta);
    if (vistos.contains(real))
      throw ErrorArchivo(ruta, QStringLiteral("el mismo archivo está pedido para dos salidas"));
    vistos.insert(real);
  }
  QList<Temporal> hechos;
  try {
    for (const auto& [ruta, datos] : archivos_) hechos << EscribirTemporal(ruta, datos);
  } catch (const ErrorArchivo&) {
    Borrar(hechos);
    throw;
  }
  for (int i = 0; i < hechos.size(); ++i) {
    if (::rename(hechos[i].temporal.constData(), hechos[i].real.constData()) != 0) {
      const int err = errno;
      // The temporaries from i on are deleted; files renamed before i stay replaced.
      Borrar(hechos.mid(i));
      throw ErrorArchivo(hechos[i].ruta, CausaArchivo(err));
    }
    SincronizarCarpeta(hechos[i].real);
  }
  archivos_.clear();
}

void EscribirArchivoEntero(const QString& ruta, const QByteArray& datos) {
  EscrituraConjunta e;
  e.Agregar(ruta, datos);
  e.Confirmar();
}

}  // namespace velmora
