// The start-up warning for an installation file (it holds the central password) that other
// users of the PC can read.
#include <grp.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/ArchivoLegible.h"

using namespace velmora;

TEST(ArchivoLegible, WarnsWhenOthersOrAForeignGroupMayReadTheFile) {
  QTemporaryDir dir;
  const QString ruta = dir.filePath("velmora.ini");
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("[central]\npassword=secreta\n");
  f.close();
  const QByteArray r = QFile::encodeName(ruta);

  // A group that is not the owner's own: any other group of the machine (as root, chown works).
  const group* ajeno = getuid() == 0 ? getgrnam("adm") : nullptr;
  struct Caso {
    mode_t modo;
    bool grupoAjeno;
    bool aviso;
  } casos[] = {{0600, false, false}, {0400, false, false}, {0644, false, true}, {0604, false, true},
               {0640, true, true},   {0600, true, false},  {0640, false, false}};
  for (const Caso& c : casos) {
    // The owner's own group (root's, as root) reads as the owner.
    if ((c.grupoAjeno || c.modo == 0640) && !ajeno) continue;
    ASSERT_EQ(chown(r.constData(), static_cast<uid_t>(-1), c.grupoAjeno ? ajeno->gr_gid : getegid()), 0);
    ASSERT_EQ(chmod(r.constData(), c.modo), 0);
    const QString aviso = AvisoArchivoLegible(ruta);
    EXPECT_EQ(!aviso.isEmpty(), c.aviso) << std::oct << c.modo << " " << aviso.toStdString();
    if (c.aviso) {
      EXPECT_TRUE(aviso.contains(ruta));
      EXPECT_TRUE(aviso.contains(QStringLiteral("chmod 600")));
      EXPECT_TRUE(aviso.contains(QString::number(c.modo, 8)));
    }
  }
}
