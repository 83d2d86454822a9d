// The log of what the terminal notices: its lines, where they go without a journal, its bound.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/Diario.h"

using namespace velmora;

TEST(Diario, NoticesReachTheStateFolderWithTimeUserWindowAndPcAndTheFileStaysBounded) {
  QTemporaryDir dir;
  // XDG_STATE_HOME sends the log into the temporary folder. VELMORA_DIARIO=archivo writes notices
  // to the file as when there is no journal.
  qputenv("XDG_STATE_HOME", QFile::encodeName(dir.path()));
  qputenv("VELMORA_DIARIO", "archivo");
  InstalarDiario();
  UsuarioDiario(QStringLiteral("taq1"));
  qCWarning(lcDiario).noquote() << "sin conexión con el servidor central";
  qCInfo(lcDiario).noquote() << "transacción repetida";
  // Restoring Qt's default handler and clearing the user keeps later tests from logging into this
  // folder or under this user.
  qInstallMessageHandler(nullptr);
  UsuarioDiario(QString());
  qunsetenv("VELMORA_DIARIO");

  const QString ruta = dir.filePath(QStringLiteral("velmora/velmora.log"));
  EXPECT_EQ(ArchivoDiario(), ruta);
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QStringList lineas = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lineas.size(), 2);
  // Each line holds date and time, the level in Spanish (ADVERTENCIA for a warning, AVISO for
  // info), then user, window and pc, and ends with the message.
  EXPECT_TRUE(lineas[0].contains(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d ADVERTENCIA "))))
      << lineas[0].toStdString();
  EXPECT_TRUE(lineas[0].contains(QStringLiteral("usuario=taq1 ventana=")));
  EXPECT_TRUE(lineas[0].contains(QStringLiteral(" pc=") + QSysInfo::machineHostName()));
  EXPECT_TRUE(lineas[0].endsWith(QStringLiteral("sin conexión con el servidor central")));
  EXPECT_TRUE(lineas[1].contains(QStringLiteral("AVISO")));

  // Past the bound the file moves aside once; the one before it is dropped.
  const QString linea(100, u'x');
  // Forty 101-byte lines against a 1000-byte bound leave the file under the bound plus one line.
  // The moved-aside .1 holds at least the bound, and no .2 is kept.
  for (int i = 0; i < 40; ++i) EscribirArchivoDiario(ruta, linea, 1000);
  EXPECT_LT(QFileInfo(ruta).size(), 1000 + 101);
  EXPECT_GE(QFileInfo(ruta + QStringLiteral(".1")).size(), 1000);
  EXPECT_FALSE(QFileInfo::exists(ruta + QStringLiteral(".2")));
  qunsetenv("XDG_STATE_HOME");
}
