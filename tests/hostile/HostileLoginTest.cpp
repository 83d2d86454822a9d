// Hostile texts in the login window: its user and password boxes and the access code a
// supervisor without report database is asked for.
#include "HostileFixture.h"

using namespace velmora;
using namespace velmora::test;

TEST_F(EntradaHostil, LoginBoxesRefuseEveryTextAndChangeNoTable) {
  const DatosServidor local = estado->instalacion.local;
  const QString sinBase = NombreUnico(QStringLiteral("bdl_hostil"));

  std::vector<Lugar> lugares;

  // Login: a name or password that is no user's is told so, and nobody enters.
  lugares.push_back({"txtUserName", nullptr, [&](const QString& s) {
                       Ingresar(s, QStringLiteral("1"));
                       UnaCaja(kUsuarioNoValido);
                       EXPECT_FALSE(MenuAbierto());
                     }});
  lugares.push_back({"txtPassword", nullptr, [&](const QString& s) {
                       Ingresar(QStringLiteral("T1"), s);
                       UnaCaja(kClaveNoValida);
                       EXPECT_FALSE(MenuAbierto());
                     }});
  // The access code a supervisor without report database is asked for creates nothing.
  lugares.push_back({"INGRESE LA CLAVE", [&] { estado->instalacion.local.database = sinBase; },
                     [&](const QString& s) {
                       prompter.respuestas << Respuesta::Si;
                       prompter.entradas << s;
                       Ingresar(QStringLiteral("SUP"), QStringLiteral("1"));
                       ASSERT_EQ(prompter.cajas.size(), 2) << prompter.Textos().join(u'|').toStdString();
                       EXPECT_EQ(prompter.cajas[1].texto, QStringLiteral("INGRESE LA CLAVE"));
                       EXPECT_FALSE(MenuAbierto());
                       EXPECT_FALSE(ExisteBase(sinBase));
                     },
                     [&] {
                       estado->instalacion.local = local;
                       ConectarLocal(local);
                     }});

  Recorrer(lugares);
}
