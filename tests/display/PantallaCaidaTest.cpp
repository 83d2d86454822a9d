// The customer display in front of a central server that stops: the customers keep the board as
// it was and never see a box. The display reaches the test server through a proxy that plays
// the outage.
#include "PantallaFixture.h"
#include "ProxyTcp.h"

using namespace velmora;
using namespace velmora::test;

namespace {

class PantallaSinServidor : public DiaDePantalla {
 public:
  void SetUp() override {
    DiaDePantalla::SetUp();
    if (HasFatalFailure()) return;
    proxy = std::make_unique<ProxyTcp>(Central().host, Central().port);
    DatosServidor porProxy = Central();
    porProxy.host = QStringLiteral("127.0.0.1");
    porProxy.port = proxy->Puerto();
    PrepararEstado(porProxy);
    ASSERT_TRUE(estado->central.Reabrir());
  }
  void TearDown() override {
    form.reset();
    CerrarConexion(kConexionCentral);
    CerrarConexion(QStringLiteral("directa"));
    estado.reset();
    proxy.reset();
    // The fixture's own connection went through the proxy; open it again for the cleanup.
    QString error;
    AbrirConexion(kConexionCentral, Central().host, Central().port, Central().database, Central().user,
                  Central().password, &error);
    DiaDePantalla::TearDown();
  }

  // The administration system's own way in, which the outage does not touch.
  QSqlDatabase Directa() {
    const QString nombre = QStringLiteral("directa");
    if (!QSqlDatabase::contains(nombre) || !QSqlDatabase::database(nombre, false).isOpen()) {
      QString error;
      EXPECT_TRUE(AbrirConexion(nombre, Central().host, Central().port, Central().database, Central().user,
                                Central().password, &error));
    }
    return QSqlDatabase::database(nombre, false);
  }

  // Everything the customers read on the board.
  QStringList Tablero() {
    QStringList t{Texto(QStringLiteral("Label_Carrera")), Texto(QStringLiteral("Label_estado")),
                  Texto(QStringLiteral("Text_Total2")), W(QStringLiteral("Frame_Mensaje"))->isVisible() ? "aviso" : ""};
    for (int i = 0; i < 4; ++i) t << Fila(i) << (Retirado(i) ? "RETIRADO" : "");
    return t;
  }

  std::unique_ptr<ProxyTcp> proxy;
};

}  // namespace

TEST_F(PantallaSinServidor, AStoppedServerLeavesTheBoardAsItWasAndItsReturnIsShownAtTheNextTick) {
  Abrir();
  const QStringList antes = Tablero();
  ASSERT_EQ(Fila(0)[0], QStringLiteral("CABALLO 1"));

  proxy->Caer();
  // The central office goes on meanwhile: a new value, a withdrawal, sales closed with a notice.
  EjecutarSql(Directa(), QStringLiteral("UPDATE carreras SET valor_tf = 99, retirado = 1 WHERE fecha = ? AND carrera = 1 "
                                        "AND caballo = 'CABALLO 1'"),
              {kDia});
  EjecutarSql(Directa(), QStringLiteral("UPDATE configuracion SET modificar = 0, mensajeclientes = 'A LA PISTA'"));
  for (const char* t : {"Timer1", "Timer_Activo"}) Timer(t)->setInterval(20);
  QTest::qWait(400);  // many refreshes and account checks against the stopped server
  EXPECT_EQ(Tablero(), antes);
  EXPECT_TRUE(prompter.cajas.isEmpty());
  EXPECT_EQ(terminado, 0);
  EXPECT_TRUE(Timer("Timer1")->isActive());

  proxy->Levantar();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Fila(0)[1] == QStringLiteral("99"); }, 5000));
  EXPECT_TRUE(Retirado(0));
  EXPECT_EQ(Texto(QStringLiteral("Label_estado")), QStringLiteral("CERRADO"));
  EXPECT_EQ(Texto(QStringLiteral("Text_Mensaje")), QStringLiteral("A LA PISTA"));
  EXPECT_TRUE(prompter.cajas.isEmpty());
}

TEST_F(PantallaSinServidor, ARefreshThatFailsHalfwayKeepsTheWholeBoard) {
  Abrir();
  const QStringList antes = Tablero();
  // The settings and the group's notice can be read, the horses cannot.
  EjecutarSql(Directa(), QStringLiteral("UPDATE configuracion SET modificar = 0, mensajeclientes = 'A LA PISTA'"));
  EjecutarSql(Directa(), QStringLiteral("RENAME TABLE carreras TO carreras_fuera"));
  form->Cuadrar();
  EXPECT_EQ(Tablero(), antes);
  EXPECT_TRUE(prompter.cajas.isEmpty());

  EjecutarSql(Directa(), QStringLiteral("RENAME TABLE carreras_fuera TO carreras"));
  form->Cuadrar();
  EXPECT_EQ(Texto(QStringLiteral("Text_Mensaje")), QStringLiteral("A LA PISTA"));
  EXPECT_EQ(Fila(0)[0], QStringLiteral("CABALLO 1"));
}
