#pragma once
// A folder whose disk takes no more bytes, for the writers' failure paths.
//
// Where the machine allows it (root, mount permitted) the folder is a small tmpfs of its own,
// filled up to the last byte after the caller's files are in place: writes fail with ENOSPC as
// on a real full disk. Elsewhere (CI without mount, or VELMORA_TEST_SIN_MONTAR=1) the process
// gets a file-size limit (RLIMIT_FSIZE) with SIGXFSZ ignored: writes past a few bytes fail with
// EFBIG. Both are undone when the object goes away.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <functional>

namespace velmora::test {

class DiscoLleno {
 public:
  // `preparar` writes the files that must survive, while the disk still has room.
  explicit DiscoLleno(const std::function<void(const QString& carpeta)>& preparar) {
    const QByteArray ruta = QFile::encodeName(dir_.path());
    montado_ = qEnvironmentVariableIsEmpty("VELMORA_TEST_SIN_MONTAR") &&
               ::mount("tmpfs", ruta.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0755") == 0;
    preparar(dir_.path());
    if (montado_) {
      // Filled to the last byte: blocks, then what a smaller write still fits.
      QFile relleno(dir_.filePath(QStringLiteral(".relleno")));
      if (relleno.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const QByteArray bloque(4096, 'x');
        while (relleno.write(bloque) == bloque.size()) {
        }
        while (relleno.write("x", 1) == 1) {
        }
      }
      return;
    }
    previaSenal_ = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &previo_);
    rlimit limite = previo_;
    limite.rlim_cur = 16;
    limitado_ = ::setrlimit(RLIMIT_FSIZE, &limite) == 0;
  }
  ~DiscoLleno() {
    if (montado_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    if (limitado_) ::setrlimit(RLIMIT_FSIZE, &previo_);
    if (!montado_) ::signal(SIGXFSZ, previaSenal_);
  }
  DiscoLleno(const DiscoLleno&) = delete;
  DiscoLleno& operator=(const DiscoLleno&) = delete;

  QString Carpeta() const { return dir_.path(); }
  QString Archivo(const QString& nombre) const { return dir_.filePath(nombre); }
  bool Montado() const { return montado_; }
  // The files of the folder but the filler, for "nothing else was left behind".
  QStringList Archivos() const {
    QStringList l = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    l.removeAll(QStringLiteral(".relleno"));
    return l;
  }

 private:
  QTemporaryDir dir_;
  bool montado_ = false;
  bool limitado_ = false;
  rlimit previo_{};
  sighandler_t previaSenal_ = SIG_DFL;
};

}  // namespace velmora::test
