// A login against a central database the terminal was never installed on.
#include "SesionFixture.h"
#include "core/Codes.h"
#include "core/Esquema.h"
#include "core/Sql.h"

using namespace velmora;
using namespace velmora::test;

namespace {

class LoginSinActualizar : public SesionTest {
 public:
  LoginSinActualizar() { actualizarEsquema_ = false; }
};

}  // namespace

TEST_F(LoginSinActualizar, TheClerkIsToldOnceToRunTheUpgradeAndNoSessionOpens) {
  Usuario(QStringLiteral("taquilla1"), QStringLiteral("1234"), nivel::Taquilla, QStringLiteral("G1"));
  EXPECT_EQ(Ingresar(QStringLiteral("taquilla1"), QStringLiteral("1234")), nullptr);
  ASSERT_EQ(prompter.cajas.size(), 1);
  const QString texto = prompter.cajas[0].texto;
  EXPECT_TRUE(texto.contains(QStringLiteral("\"velmora db upgrade\""))) << texto.toStdString();
  EXPECT_TRUE(texto.contains(QStringLiteral("cupo_venta"))) << texto.toStdString();
  EXPECT_EQ(prompter.cajas[0].icono, Icono::Error);
  EXPECT_EQ(terminado, 0);
  EXPECT_TRUE(login->isVisible());
  // The PC was not bound to the user: nothing of the session was written.
  EXPECT_EQ(FilaUsuario(QStringLiteral("taquilla1"))["mac"].toString(), QString());

  // Once upgraded, the same login goes through.
  ActualizarEsquema(Db());
  prompter.Limpiar();
  EXPECT_NE(Ingresar(QStringLiteral("taquilla1"), QStringLiteral("1234")), nullptr);
  EXPECT_TRUE(prompter.cajas.isEmpty());
}
