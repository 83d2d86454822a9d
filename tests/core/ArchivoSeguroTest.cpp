// Files written whole or not at all: a full disk, a missing folder or a name that is not a file
// leave the old file as it was and say why; several files go together.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "DiscoLleno.h"
#include "core/ArchivoSeguro.h"
#include "core/InstallSettings.h"
#include "printing/PrintError.h"
#include "printing/PrintSettings.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Reads the whole file. A file that cannot be opened yields the text "(no existe)", so a missing
// file fails a comparison with old contents instead of matching an empty array.
QByteArray Leer(const QString& ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no existe)");
}

// Creates or truncates the file. ASSERT_TRUE in a void helper returns only from the helper, so a
// failed open skips the write without stopping the caller.
void Escribir(const QString& ruta, const QByteArray& datos) {
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(datos);
}

}  // namespace

TEST(ArchivoSeguro, AFullDiskLeavesTheOldFileWholeAndIsReported) {
  Instalacion inst;
  inst.central = {QStringLiteral("db"), 3306, QStringLiteral("velmora"), QStringLiteral("t"), QStringLiteral("x")};
  const QByteArray grande(20000, 'z');
  const struct {
    const char* que;
    QByteArray viejo;
    std::function<void(const QString&)> escribir;
  } casos[] = {
      {"a file", "viejo\n", [&](const QString& r) { EscribirArchivoEntero(r, grande); }},
      {"the print settings", "\"COM1:\",1,1,8\r\n",
       [](const QString& r) { GuardarArchivoImpresion(r, {QStringLiteral("WINDOWS2:"), 1, 0, 9}); }},
      {"the installation", "[central]\nhost=db\ndatabase=velmora\n", [&](const QString& r) { GuardarInstalacion(inst, r); }},
  };
  // Each case seeds the full folder with an old file and runs one writer over it. Whichever error
  // type is thrown, the old bytes and a folder holding only "archivo" must remain.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    // The callback gets the folder before it is filled, so the old file is written while there is
    // still room.
    DiscoLleno disco([&](const QString& carpeta) { Escribir(carpeta + QStringLiteral("/archivo"), c.viejo); });
    try {
      c.escribir(disco.Archivo("archivo"));
      ADD_FAILURE() << "reported as written";
    } catch (const ErrorArchivo& e) {
      EXPECT_EQ(e.Ruta(), disco.Archivo("archivo"));
      // When Montado() is true the expected cause is the no-space text; otherwise it is the
      // file-size-limit text.
      EXPECT_EQ(e.Causa(), disco.Montado() ? QStringLiteral("no queda espacio en el disco")
                                           : QStringLiteral("el archivo supera el tamaño que el sistema permite"));
    } catch (const ErrorImpresion& e) {
      EXPECT_TRUE(e.Texto().contains(disco.Archivo("archivo"))) << e.Texto().toStdString();
    } catch (const ErrorInstalacion& e) {
      EXPECT_TRUE(QString::fromUtf8(e.what()).contains(disco.Archivo("archivo"))) << e.what();
    }
    EXPECT_EQ(Leer(disco.Archivo("archivo")), c.viejo);
    // Archivos lists the folder's entries, so exactly {"archivo"} shows the writer removed its
    // temporary after failing.
    EXPECT_EQ(disco.Archivos(), QStringList{"archivo"}) << "no temporary is left behind";
  }
  // The settings the next session reads are the old ones, printing still on.
  DiscoLleno disco([](const QString& carpeta) { GuardarArchivoImpresion(carpeta + "/TPD2.bin", {"COM1:", 1, 1, 8}); });
  EXPECT_THROW(GuardarArchivoImpresion(disco.Archivo("TPD2.bin"), {QStringLiteral("WINDOWS2:"), 1, 0, 9}), ErrorImpresion);
  // Start-up reads the settings saved before the failed write, so impresion is still 1 from the
  // COM1 entry.
  EXPECT_EQ(ConfImpresionDeInicio(disco.Archivo("TPD2.bin")).impresion, 1);
}

TEST(ArchivoSeguro, SeveralFilesAreAllReplacedOrNoneIs) {
  QTemporaryDir dir;
  const QString a = dir.filePath("a.csv"), b = dir.filePath("b.pdf");
  Escribir(a, "viejo a");
  // Mode 0600 is set here so the last check can show the replaced file kept it.
  ASSERT_EQ(::chmod(QFile::encodeName(a).constData(), 0600), 0);

  const struct {
    const char* que;
    QString segundo;
    const char* causa;
  } fallos[] = {
      {"a missing folder", dir.filePath("falta/b.pdf"), "la carpeta"},
      {"a folder", dir.path(), "es una carpeta"},
      {"a device", "/dev/null", "no es un archivo común"},
      {"the same file again", dir.path() + "/./a.csv", "el mismo archivo está pedido para dos salidas"},
  };
  // Each failing path is the second entry, after a. Confirmar must find the failure before
  // touching a. The listing includes hidden files, so no dot-named temporary can be left
  // unnoticed. "/./a.csv" names the same file as a, which is refused as one file asked for two
  // outputs.
  for (const auto& f : fallos) {
    SCOPED_TRACE(f.que);
    EscrituraConjunta e;
    e.Agregar(a, "nuevo a");
    e.Agregar(f.segundo, "nuevo b");
    try {
      e.Confirmar();
      ADD_FAILURE() << "written";
    } catch (const ErrorArchivo& err) {
      EXPECT_TRUE(err.Causa().contains(QString::fromUtf8(f.causa))) << err.Causa().toStdString();
      EXPECT_TRUE(err.Texto().startsWith(QStringLiteral("No se pudo escribir ")));
    }
    EXPECT_EQ(Leer(a), "viejo a");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.csv"});
  }

  // Written together; the replaced file keeps its permissions, a link keeps pointing at it.
  ASSERT_EQ(::symlink(QFile::encodeName(a).constData(), QFile::encodeName(dir.filePath("enlace")).constData()), 0);
  EscrituraConjunta e;
  // The write goes through the symlink, so a is replaced while the link stays a link pointing at
  // a.
  e.Agregar(dir.filePath("enlace"), "nuevo a");
  e.Agregar(b, "nuevo b");
  e.Confirmar();
  EXPECT_EQ(Leer(a), "nuevo a");
  EXPECT_EQ(Leer(b), "nuevo b");
  EXPECT_EQ(QFileInfo(dir.filePath("enlace")).symLinkTarget(), a);
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(a).constData(), &st), 0);
  // Only the permission bits are compared; 0600 shows the replacement kept the mode set before.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(ArchivoImpresion, APipeOrADeviceInItsPlaceIsNotReadAndDoesNotHold) {
  QTemporaryDir dir;
  const QString fifo = dir.filePath("TPD2.bin");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
  // A fifo at the settings path is not read, so it cannot block. Start-up then falls back to
  // impresion 0.
  EXPECT_FALSE(LeerArchivoImpresion(fifo).has_value());
  EXPECT_EQ(ConfImpresionDeInicio(fifo).impresion, 0);
  // /dev/zero, a device, is not read as print settings either.
  EXPECT_FALSE(LeerArchivoImpresion(QStringLiteral("/dev/zero")).has_value());
  // Saving over a pipe is refused rather than written into whoever reads it.
  EXPECT_THROW(GuardarArchivoImpresion(fifo, {QStringLiteral("COM1:"), 1, 0, 8}), ErrorImpresion);
}
