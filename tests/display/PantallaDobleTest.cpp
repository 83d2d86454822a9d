// "Pantalla Doble" in the main window, and the screen the board goes to.
#include <QAction>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMdiArea>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include "core/Codes.h"
#include "core/Sql.h"
#include "display/Form_pantalla2.h"
#include "session/SesionFixture.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Session fixture that builds the main menu as a "Visor" login would leave it, so tests can drive
// its "pdvv" action and watch its minute timer. The menu deletes itself on close.
class PantallaDoble : public SesionTest {
 protected:
  // The state a "Visor" login leaves behind, without going through the login window.
  void AbrirMenu() {
    // The user row carries this machine's mac and an entry date so that the account check in
    // Cargar finds a matching user. The session fields below are then filled by hand.
    Usuario(QStringLiteral("visor1"), QStringLiteral("1234"), nivel::Visor, QStringLiteral("G1"),
            {{"mac", entorno->mac}, {"fecha_ingreso", "2026-03-14"}});
    estado->sesion.usuario = QStringLiteral("visor1");
    estado->sesion.nivel = nivel::Visor;
    estado->sesion.grupo = QStringLiteral("G1");
    estado->sesion.ch = QStringLiteral("CENTRO G1");
    estado->sesion.mostrar_tf = estado->sesion.mostrar_pt = 1;
    estado->configuracion = LeerConfiguracion(Db());
    menu = new Form_MenuPrincipal(*estado);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    ASSERT_TRUE(menu->Cargar());
    menu->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    // Only a direct child of the menu counts, so a timer with the same name inside the board
    // window is never taken for the menu's own.
    minuto = menu->findChild<QTimer*>(QStringLiteral("Timer_Activo"), Qt::FindDirectChildrenOnly);
    ASSERT_NE(minuto, nullptr);
  }
  QAction* Accion(const char* n) { return menu->findChild<QAction*>(QString::fromLatin1(n)); }
  // Searches all descendants, so a board that is a separate top-level window still counts while
  // the menu is its QObject parent. A size of 1 therefore means no second board was made.
  QList<Form_pantalla2*> Pantallas() { return menu->findChildren<Form_pantalla2*>(); }

  // QPointer turns null once WA_DeleteOnClose deletes the menu, so later checks never use a
  // dangling pointer.
  QPointer<Form_MenuPrincipal> menu;
  QTimer* minuto = nullptr;
};

}  // namespace

TEST_F(PantallaDoble, OpensTheBoardInCurrencyOneWithTheMinuteTimerOffUntilItCloses) {
  AbrirMenu();
  ASSERT_TRUE(Accion("pantallamenus")->isVisible());
  ASSERT_TRUE(Accion("pdvv")->isVisible());
  ASSERT_TRUE(minuto->isActive());
  auto* toolbar = menu->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
  // Starting in the second currency shows that opening the board switches estado back to the local
  // one.
  estado->moneda_activa = kMonedaSegunda;

  Accion("pdvv")->trigger();
  EXPECT_EQ(estado->moneda_activa, kMonedaLocal);
  ASSERT_EQ(Pantallas().size(), 1);
  QPointer<Form_pantalla2> pantalla = Pantallas().first();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(pantalla));
  EXPECT_TRUE(pantalla->isWindow());
  EXPECT_TRUE(pantalla->isFullScreen());
  // One screen only: the board takes the main window's.
  EXPECT_EQ(pantalla->screen(), menu->screen());
  // The board is its own full-screen window, not an MDI subwindow, so the area stays empty.
  EXPECT_TRUE(menu->Area()->subWindowList().isEmpty());
  // The menu's minute timer is off while the board is open. Escape turns it back on, and reopening
  // stops it again.
  EXPECT_FALSE(minuto->isActive());
  EXPECT_FALSE(toolbar->isHidden());

  // The entry again brings the same board forward.
  Accion("pdvv")->trigger();
  EXPECT_EQ(Pantallas().size(), 1);

  // The timer restarts as soon as Escape is handled, but the board itself may be destroyed later,
  // so its QPointer is polled for up to 2 s.
  QTest::keyClick(pantalla, Qt::Key_Escape);
  EXPECT_TRUE(minuto->isActive());
  EXPECT_FALSE(toolbar->isHidden());
  EXPECT_TRUE(QTest::qWaitFor([&] { return pantalla.isNull(); }, 2000));

  Accion("pdvv")->trigger();
  EXPECT_EQ(Pantallas().size(), 1);
  EXPECT_FALSE(minuto->isActive());
  EXPECT_TRUE(prompter.cajas.isEmpty());
}

// A PC with two monitors: this test runs itself again in a process whose offscreen platform
// has two screens, where the board must go to the one the main window is not on.
TEST(PantallaClientes, GoesToAScreenOtherThanTheMainWindows) {
  // Only the child process started below sets this variable. Given either screen, PantallaClientes
  // must return the other one.
  if (qEnvironmentVariableIsSet("VELMORA_PRUEBA_DOS_PANTALLAS")) {
    const QList<QScreen*> pantallas = QGuiApplication::screens();
    ASSERT_EQ(pantallas.size(), 2);
    EXPECT_EQ(PantallaClientes(pantallas[0]), pantallas[1]);
    EXPECT_EQ(PantallaClientes(pantallas[1]), pantallas[0]);

    // No server answers: the board opens all the same, empty and without a word.
    ScriptedPrompter prompter;
    Reloj reloj;
    Instalacion inst;
    inst.central.host = QStringLiteral("127.0.0.1");
    // Nothing is expected to listen on port 1 of localhost. The board must still open, showing no
    // message box.
    inst.central.port = 1;
    AppState estado(inst, prompter, reloj);
    estado.sesion.mostrar_tf = estado.sesion.mostrar_pt = 1;
    Form_pantalla2 pantalla(estado);
    // The first screen stands for the main window's, so the board must cover all of the second.
    pantalla.Abrir(pantallas[0]);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pantalla));
    EXPECT_EQ(pantalla.screen(), pantallas[1]);
    EXPECT_TRUE(pantalla.isFullScreen());
    EXPECT_EQ(pantalla.geometry(), pantallas[1]->geometry());
    EXPECT_TRUE(prompter.cajas.isEmpty());
    // Returning here keeps the child from spawning yet another process.
    return;
  }

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  auto pantalla = [](const char* nombre, int x, int ancho, int alto) {
    return QJsonObject{{"name", nombre}, {"x", x},           {"y", 0},         {"width", ancho},
                       {"height", alto}, {"logicalDpi", 96}, {"logicalBaseDpi", 96}, {"dpr", 1}};
  };
  const QJsonObject config{{"screens", QJsonArray{pantalla("caja", 0, 1024, 768), pantalla("sala", 1024, 1920, 1080)}}};
  QFile archivo(dir.filePath(QStringLiteral("pantallas.json")));
  ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
  archivo.write(QJsonDocument(config).toJson());
  archivo.close();

  QProcess hijo;
  QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
  // The offscreen platform takes its two side-by-side screens from the file after configfile=:
  // caja at x 0, 1024 wide, and sala at x 1024.
  entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + archivo.fileName());
  entorno.insert(QStringLiteral("VELMORA_PRUEBA_DOS_PANTALLAS"), QStringLiteral("1"));
  hijo.setProcessEnvironment(entorno);
  hijo.setProcessChannelMode(QProcess::MergedChannels);
  hijo.start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--gtest_filter=PantallaClientes.GoesToAScreenOtherThanTheMainWindows")});
  ASSERT_TRUE(hijo.waitForFinished(60000));
  const QString salida = QString::fromLocal8Bit(hijo.readAll());
  EXPECT_EQ(hijo.exitCode(), 0) << salida.toStdString();
  // Exit code 0 would also come from a filter that matched nothing, so the summary line confirms
  // one test really ran and passed.
  EXPECT_TRUE(salida.contains(QStringLiteral("[  PASSED  ] 1 test"))) << salida.toStdString();
}
