/*
 * Loads the demo script into the test database and checks that each demo user logs in with the
 * shared password "1234", reaching the main menu with no message box.
 */
#include <QFile>

#include "SesionFixture.h"
#include "core/Sql.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// The demo day as scripts/demo loads it: its stored passwords must be what the login deciphers.
class DemoTest : public SesionTest {
 protected:
  // Replaces the fixture's usual seeding with db/demo.sql from the source tree; a file that cannot
  // be opened fails the test here.
  void Poblar() override {
    QFile f(QStringLiteral(VELMORA_SOURCE_DIR "/db/demo.sql"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EjecutarScript(Db(), QString::fromUtf8(f.readAll()));
  }
};

}  // namespace

TEST_F(DemoTest, EveryDemoUserLogsInWithTheDocumentedPassword) {
  CrearLocal();
  for (const char* usuario : {"taquilla1", "supervisor1", "visor1"}) {
    SCOPED_TRACE(usuario);
    prompter.Limpiar();
    Form_MenuPrincipal* menu = Ingresar(QString::fromLatin1(usuario), QStringLiteral("1234"));
    ASSERT_NE(menu, nullptr) << prompter.Textos().join(u'|').toStdString();
    // No box at all: the demo data passes every login rule without a warning.
    EXPECT_TRUE(prompter.cajas.isEmpty());
    EXPECT_EQ(menu->windowTitle(), QStringLiteral("MENU PRINCIPAL -  HIPODROMO LA RINCONADA"));
    EXPECT_EQ(estado->configuracion.fecha, QDate::currentDate());
    delete menu;
    delete login;
  }
}
