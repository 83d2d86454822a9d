/*
 * Tests of the main menu window, run against a session fixture with a database, a recording
 * prompter and an environment that logs opened links. Abrir stands in for a login: it writes the
 * user row and any configuration overrides, fills the shared `estado`, then builds, loads and
 * shows the window. Each test then triggers the window's named actions or clicks its named
 * children. It checks the boxes the prompter recorded, u1's `mac` column, the `estado` fields and
 * the `terminado` count. Answers are queued in the prompter before the step that asks, and are
 * consumed in order.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "core/Codes.h"
#include "core/Sql.h"
#include "counter/Form_Venta_TD.h"
#include "printing/Form_ConfImpresion.h"
#include "session/SesionFixture.h"
#include "Pantalla.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Keeps the window under test in `menu` and the result of its load in `cargado`, so that tests can
// reopen the window and compare outcomes.
class MainWindowTest : public SesionTest {
 protected:
  // The state a login leaves behind, without going through the login window.
  Form_MenuPrincipal* Abrir(const QString& nivel, const QVariantMap& configuracion = {}) {
    // The order matters: the user row and configuration are written first, `LeerConfiguracion`
    // reads them back, and only then are the window built and `Cargar` run, so the load sees every
    // override.
    Usuario(QStringLiteral("u1"), QStringLiteral("1234"), nivel, QStringLiteral("G1"),
            {{"mac", entorno->mac}, {"fecha_ingreso", "2026-03-14"}});
    // Each key is used as a column name in an UPDATE with no WHERE, so it sets every configuration
    // row; {"mora", 1} becomes `UPDATE configuracion SET `mora` = ?` bound to 1.
    for (auto it = configuracion.begin(); it != configuracion.end(); ++it)
      EjecutarSql(Db(), QStringLiteral("UPDATE configuracion SET `%1` = ?").arg(it.key()), {it.value()});
    estado->sesion.usuario = QStringLiteral("u1");
    estado->sesion.nivel = nivel;
    estado->sesion.nombre = QStringLiteral("NOMBRE u1");
    estado->sesion.ch = QStringLiteral("CENTRO G1");
    estado->configuracion = LeerConfiguracion(Db());
    // Letter size 8 is the start value that ThePrintSettingsFileIsReadAtTheEndOfTheLoad expects to
    // stay when there is no settings file.
    estado->impresion.tamletra = 8;
    menu = new Form_MenuPrincipal(*estado);
    // With this attribute a close that goes through deletes the window, and the QPointer `menu`
    // then reads null.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // False when the load stops early, as ANewerVersionIsOffered checks after a Yes to the
    // download.
    cargado = menu->Cargar();
    menu->show();
    return menu;
  }
  // The closing tests read this column to see whether the PC binding was released (empty) or kept
  // (equal to `entorno->mac`).
  QString Mac() { return FilaUsuario(QStringLiteral("u1"))["mac"].toString(); }
  QAction* Accion(const char* n) { return menu->findChild<QAction*>(QString::fromLatin1(n)); }
  QLabel* Panel(int i) { return menu->findChild<QLabel*>(QStringLiteral("StatusBar1_%1").arg(i)); }

  // A QPointer, so it tracks whether the window has been deleted by a close or by an explicit
  // delete.
  QPointer<Form_MenuPrincipal> menu;
  bool cargado = false;
};

}  // namespace

// A No to the exit question leaves the window visible and the binding in place. A Yes, reached
// through the toolbar, empties `mac` and ends the program once.
TEST_F(MainWindowTest, ClosingAsksAndYesReleasesThePcBinding) {
  Abrir(nivel::Taquilla);
  EXPECT_EQ(Mac(), entorno->mac);

  // Queued before close() because the question is asked during the close itself.
  prompter.respuestas << Respuesta::No;
  menu->close();
  ASSERT_EQ(prompter.cajas.size(), 1);
  EXPECT_EQ(prompter.cajas[0].texto, QStringLiteral("Esta seguro de salir del sistema"));
  EXPECT_EQ(prompter.cajas[0].titulo, QStringLiteral("SALIR DEL SISTEMA"));
  EXPECT_EQ(prompter.cajas[0].icono, Icono::Pregunta);
  EXPECT_EQ(prompter.cajas[0].botones, Botones::SiNo);
  EXPECT_TRUE(menu->isVisible());
  EXPECT_EQ(Mac(), entorno->mac);
  EXPECT_EQ(terminado, 0);

  // The toolbar's "SALIR" is the same closing step.
  prompter.respuestas << Respuesta::Si;
  Accion("Toolbar1_2")->trigger();
  EXPECT_EQ(prompter.cajas.size(), 2);
  EXPECT_EQ(Mac(), QString());
  EXPECT_EQ(terminado, 1);
}

// Unlike closing the window, the menu's exit asks its own question, and on Yes it ends the program
// while leaving `mac` untouched.
TEST_F(MainWindowTest, SalirEndsAtOnceAndKeepsTheBinding) {
  Abrir(nivel::Taquilla);
  prompter.respuestas << Respuesta::No << Respuesta::Si;
  Accion("cerrar_menu")->trigger();
  EXPECT_EQ(terminado, 0);
  Accion("cerrar_menu")->trigger();
  ASSERT_EQ(prompter.cajas.size(), 2);
  EXPECT_EQ(prompter.cajas[1].texto, QStringLiteral(" SALIR DEL SISTEMA, ¿DESEA CONTINUAR? "));
  EXPECT_EQ(prompter.cajas[1].titulo, QStringLiteral("SALIR DEL SISTEMA"));
  EXPECT_EQ(terminado, 1);
  EXPECT_EQ(Mac(), entorno->mac);
}

TEST_F(MainWindowTest, AClosingThatCannotReachTheServerStillEnds) {
  Abrir(nivel::Taquilla);
  // With the connection closed, the binding cannot be released, yet a Yes must still end the
  // program.
  Db().close();
  prompter.respuestas << Respuesta::Si;
  menu->close();
  EXPECT_EQ(terminado, 1);
}

// The notice appears only for the exact levels Administrador and Gerente with `mora` 1. The
// lowercase "administrador" case shows that the level comparison is case-sensitive. Without the
// notice, panel 3 keeps its fixed text and no box is shown.
TEST_F(MainWindowTest, TheAdministratorNoticeIsForGerenteAndAdministradorOnly) {
  struct Caso {
    QString nivel;
    int mora;
    bool aviso;
  } casos[] = {
      {nivel::Administrador, 1, true},
      {nivel::Gerente, 1, true},
      {nivel::Supervisor, 1, false},
      {nivel::Administrador, 0, false},
      {QStringLiteral("administrador"), 1, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nivel.toStdString());
    // Each case starts from an empty user table, because Abrir inserts u1 again, and from an empty
    // prompter, so `cajas` counts only this case's boxes.
    EjecutarSql(Db(), QStringLiteral("DELETE FROM usuarios"));
    prompter.Limpiar();
    Abrir(c.nivel, {{"mora", c.mora}, {"mensaje", "PAGUE SU MENSUALIDAD"}});
    EXPECT_EQ(Panel(3)->text(),
              c.aviso ? QStringLiteral("PAGUE SU MENSUALIDAD") : QStringLiteral("HIPICA VELMORA C.A."));
    if (c.aviso) {
      ASSERT_EQ(prompter.cajas.size(), 1);
      EXPECT_EQ(prompter.cajas[0].texto, QStringLiteral("PAGUE SU MENSUALIDAD"));
      EXPECT_EQ(prompter.cajas[0].titulo, QStringLiteral("ATENCION MENSAJE DEL ADMINISTRADOR"));
      EXPECT_EQ(prompter.cajas[0].icono, Icono::Error);
    } else {
      EXPECT_TRUE(prompter.cajas.isEmpty());
    }
    EXPECT_EQ(Panel(4)->text(), QStringLiteral("u1"));
    EXPECT_EQ(Panel(5)->text(), QStringLiteral("NOMBRE u1"));
    EXPECT_EQ(Panel(6)->text(), c.nivel);
    EXPECT_EQ(Panel(7)->text(), QStringLiteral("CENTRO G1"));
    EXPECT_EQ(Panel(1)->text(), QStringLiteral("09:30 AM"));
    EXPECT_EQ(Panel(2)->text(), QStringLiteral("14/03/2026"));
    // The QPointer goes null here, ready for the next case's Abrir.
    delete menu;
  }
}

// Configured version 28006 offers nothing and keeps Picture1 hidden, while 28007 asks. Answering
// No keeps a clickable download image; answering Yes opens the link at once and ends the program.
TEST_F(MainWindowTest, ANewerVersionIsOffered) {
  Abrir(nivel::Taquilla, {{"version", 28006}});
  EXPECT_TRUE(prompter.cajas.isEmpty());
  EXPECT_TRUE(menu->findChild<QWidget*>(QStringLiteral("Picture1"))->isHidden());
  delete menu;

  // No: the download image stays at hand.
  EjecutarSql(Db(), QStringLiteral("DELETE FROM usuarios"));
  prompter.respuestas << Respuesta::No;
  Abrir(nivel::Taquilla, {{"version", 28007}});
  ASSERT_EQ(prompter.cajas.size(), 1);
  EXPECT_EQ(prompter.cajas[0].texto,
            QStringLiteral("Ya existe una nueva versión del sistema, ¿desea descargarla ahora?"));
  EXPECT_EQ(prompter.cajas[0].titulo, QStringLiteral("Actualización de Sistema"));
  EXPECT_EQ(prompter.cajas[0].icono, Icono::Pregunta);
  EXPECT_TRUE(cargado);
  EXPECT_FALSE(menu->findChild<QWidget*>(QStringLiteral("Picture1"))->isHidden());
  EXPECT_TRUE(entorno->abiertas.isEmpty());
  auto* imagen = menu->findChild<QToolButton*>(QStringLiteral("Image1"));
  EXPECT_EQ(imagen->toolTip(), QStringLiteral("DESCARGAR"));
  // The click opens the download link through the environment but does not end the program.
  imagen->click();
  EXPECT_EQ(entorno->abiertas, QStringList{QStringLiteral("http://descargas.example/velmora")});
  EXPECT_EQ(terminado, 0);
  delete menu;

  // Yes: the download starts and the program ends.
  EjecutarSql(Db(), QStringLiteral("DELETE FROM usuarios"));
  entorno->abiertas.clear();
  prompter.respuestas << Respuesta::Si;
  Abrir(nivel::Taquilla, {{"version", 28007}});
  // The Yes stops `Cargar`, so it returns false.
  EXPECT_FALSE(cargado);
  EXPECT_EQ(entorno->abiertas, QStringList{QStringLiteral("http://descargas.example/velmora")});
  EXPECT_EQ(terminado, 1);
}

// With no file, the port stays empty, both flags stay 0 and the letter size stays at the 8 that
// Abrir set. The file holds one comma-separated line, port then printing, bar code and letter
// size, so "WINDOWS2:",1,0,9 gives port WINDOWS2:, printing 1, bar code 0 and size 9.
TEST_F(MainWindowTest, ThePrintSettingsFileIsReadAtTheEndOfTheLoad) {
  Abrir(nivel::Taquilla);  // no file: the start values stay
  EXPECT_EQ(estado->impresion.puerto, QString());
  EXPECT_EQ(estado->impresion.impresion, 0);
  EXPECT_EQ(estado->impresion.codbarras, 0);
  EXPECT_EQ(estado->impresion.tamletra, 8);
  delete menu;

  QFile f(estado->instalacion.archivoImpresion);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("\"WINDOWS2:\",1,0,9\r\n");
  f.close();
  EjecutarSql(Db(), QStringLiteral("DELETE FROM usuarios"));
  Abrir(nivel::Taquilla);
  EXPECT_EQ(estado->impresion.puerto, QStringLiteral("WINDOWS2:"));
  EXPECT_EQ(estado->impresion.impresion, 1);
  EXPECT_EQ(estado->impresion.codbarras, 0);
  EXPECT_EQ(estado->impresion.tamletra, 9);
}

TEST_F(MainWindowTest, WithoutUsablePrintSettingsBothWindowsSayTicketsAreNotPrinted) {
  // Returns the label's text only while it is visible, so a hidden label reads as empty.
  const auto linea = [](QWidget* w) {
    auto* l = w->findChild<QLabel*>(QStringLiteral("Label_SinImpresora"));
    EXPECT_NE(l, nullptr);
    return l && l->isVisible() ? l->text() : QString();
  };
  const QString sinImpresora = QStringLiteral("NO HAY IMPRESORA CONFIGURADA: LOS BOLETOS NO SE IMPRIMEN.");
  // No file, then a damaged one: the line stays in view, with no box to click away.
  for (const QByteArray& contenido : {QByteArray(), QByteArray("\"LPT1:\",uno\r\n")}) {
    SCOPED_TRACE(contenido.toStdString());
    // A window from the first pass is deleted before the file is written and the window reopened.
    if (!contenido.isEmpty()) {
      delete menu;
      EjecutarSql(Db(), QStringLiteral("DELETE FROM usuarios"));
      QFile f(estado->instalacion.archivoImpresion);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(contenido);
    }
    Abrir(nivel::Taquilla);
    EXPECT_TRUE(linea(menu).startsWith(sinImpresora)) << linea(menu).toStdString();
    EXPECT_TRUE(prompter.cajas.isEmpty());
  }
  Accion("Toolbar1_1")->trigger();
  ASSERT_EQ(menu->Area()->subWindowList().size(), 1);
  QMdiSubWindow* venta = menu->Area()->subWindowList().first();
  EXPECT_TRUE(linea(venta->widget()).startsWith(sinImpresora)) << linea(venta->widget()).toStdString();
  venta->close();

  // The settings window opens centred at its natural size; a second click brings it forward.
  Accion("pimp_menu")->trigger();
  Accion("pimp_menu")->trigger();
  ASSERT_EQ(menu->Area()->subWindowList().size(), 1);
  QMdiSubWindow* sub = menu->Area()->subWindowList().first();
  auto* conf = qobject_cast<Form_ConfImpresion*>(sub->widget());
  ASSERT_TRUE(conf);
  EXPECT_EQ(menu->Area()->activeSubWindow(), sub);
  // Equal minimum, maximum and current size mean the settings window is fixed at its natural size.
  EXPECT_EQ(conf->size(), conf->minimumSize());
  EXPECT_EQ(conf->size(), conf->maximumSize());
  // Centred horizontally in the MDI area, with a 2-pixel tolerance for rounding.
  EXPECT_NEAR(sub->x(), (menu->Area()->width() - sub->width()) / 2, 2);

  // Switched off on purpose is said too; saved with printing on, the line goes.
  const auto elegir = [&](const char* combo, const QString& texto) {
    auto* c = conf->findChild<QComboBox*>(QString::fromLatin1(combo));
    c->setCurrentIndex(c->findText(texto));
  };
  // Combo2 picks the port and Combo1 switches printing; Command1 saves. Saving with NO swaps in
  // the "disabled" line, and saving with SI removes the line from the menu and from any sales
  // window opened afterwards.
  elegir("Combo2", QStringLiteral("COM1:"));
  elegir("Combo1", QStringLiteral("NO"));
  conf->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
  EXPECT_TRUE(linea(menu).startsWith(QStringLiteral("LA IMPRESIÓN DE BOLETOS ESTÁ DESACTIVADA")))
      << linea(menu).toStdString();
  elegir("Combo1", QStringLiteral("SI"));
  conf->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
  EXPECT_EQ(linea(menu), QString());
  sub->close();
  Accion("Toolbar1_1")->trigger();
  ASSERT_FALSE(menu->Area()->subWindowList().isEmpty());
  EXPECT_EQ(linea(menu->Area()->subWindowList().last()->widget()), QString());
}

TEST_F(MainWindowTest, VentaOpensTheTicketWindowAndItsClosingRestoresTheShell) {
  Abrir(nivel::Taquilla);
  auto* toolbar = menu->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
  auto* timer = menu->findChild<QTimer*>(QStringLiteral("Timer_Activo"));
  // The activity timer fires every 60000 ms and runs while no sales window is open.
  EXPECT_EQ(timer->interval(), 60000);
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(Accion("Toolbar1_1")->text(), QStringLiteral("VENTA"));
  EXPECT_EQ(Accion("Toolbar1_2")->text(), QStringLiteral("SALIR"));

  Accion("Toolbar1_1")->trigger();
  ASSERT_EQ(menu->Area()->subWindowList().size(), 1);
  QMdiSubWindow* sub = menu->Area()->subWindowList().first();
  EXPECT_TRUE(qobject_cast<Form_Venta_TD*>(sub->widget()));
  EXPECT_TRUE(toolbar->isHidden());
  EXPECT_FALSE(timer->isActive());

  // The title is overwritten first, so the check below proves that closing the sales window
  // rewrites it, double space included.
  menu->setWindowTitle(QStringLiteral("VELMORA"));
  sub->close();
  EXPECT_FALSE(toolbar->isHidden());
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(menu->windowTitle(), QStringLiteral("MENU PRINCIPAL -  CENTRO G1"));
}

TEST_F(MainWindowTest, EveryWindowWorksOnA1024By768Screen) {
  // The main window maximised on the smallest screen a betting house runs; each window opens
  // inside it as the menus open it.
  const struct {
    const QString nivel;
    const char* accion;
  } ventanas[] = {{nivel::Taquilla, "Toolbar1_1"}, {nivel::Supervisor, "vt_ger_menu"}, {nivel::Supervisor, "pimp_menu"}};
  for (const auto& v : ventanas) {
    SCOPED_TRACE(v.accion);
    // Only u1 is removed before each opening, which is enough for Abrir to insert it again.
    EjecutarSql(Db(), QStringLiteral("DELETE FROM usuarios WHERE usuario = 'u1'"));
    Abrir(v.nivel);
    menu->setGeometry(0, 0, 1024, 768);
    Accion(v.accion)->trigger();
    ASSERT_EQ(menu->Area()->subWindowList().size(), 1);
    QMdiSubWindow* sub = menu->Area()->subWindowList().first();
    // Pending events are processed so that layout and geometry settle before ExpectTodoAlAlcance
    // runs.
    QApplication::processEvents();
    ExpectTodoAlAlcance(menu);
    // Every page of the console too.
    if (auto* paginas = sub->widget()->findChild<QTabWidget*>(QStringLiteral("SSTab1"))) {
      for (int i = 0; i < paginas->count(); ++i) {
        paginas->setCurrentIndex(i);
        QApplication::processEvents();
        ExpectTodoAlAlcance(menu);
      }
    }
    // `menu` is a QPointer, so the raw window is taken with data() to delete it.
    delete menu.data();
  }
}

// For the Operador level the VENTA action opens no window and the toolbar stays shown.
TEST_F(MainWindowTest, VentaDoesNothingForOtherLevels) {
  Abrir(nivel::Operador);
  Accion("Toolbar1_1")->trigger();
  EXPECT_TRUE(menu->Area()->subWindowList().isEmpty());
  EXPECT_FALSE(menu->findChild<QToolBar*>(QStringLiteral("Toolbar1"))->isHidden());
}

TEST_F(MainWindowTest, TheTimerReloadsTheSettings) {
  Abrir(nivel::Taquilla);
  EjecutarSql(Db(), QStringLiteral("UPDATE configuracion SET carrera = 7"));
  auto* timer = menu->findChild<QTimer*>(QStringLiteral("Timer_Activo"));
  // Shortening the interval to 10 ms lets the wait below see a reload within its 2000 ms limit.
  timer->setInterval(10);
  timer->start();
  EXPECT_TRUE(QTest::qWaitFor([&] { return estado->configuracion.carrera == 7; }, 2000));
}

TEST_F(MainWindowTest, ConfigurationEntriesOpenTheirCommands) {
  Abrir(nivel::Supervisor);
  Accion("pimp_menu")->trigger();
  ASSERT_EQ(menu->Area()->subWindowList().size(), 1);
  EXPECT_TRUE(qobject_cast<Form_ConfImpresion*>(menu->Area()->subWindowList().first()->widget()));

  // A local database is created first, so there is something for the delete command to remove.
  CrearLocal();
  prompter.respuestas << Respuesta::Si;
  Accion("bdlocalmenu")->trigger();
  // The first box asks for confirmation and the second reports success. The local database is
  // still open afterwards.
  ASSERT_GE(prompter.cajas.size(), 2);
  EXPECT_EQ(prompter.cajas[0].texto, QStringLiteral(" ¿Esta usted seguro de querer borrar la bd local?"));
  EXPECT_EQ(prompter.cajas[1].texto, QStringLiteral("Se ha borrado con exito la bd local"));
  EXPECT_TRUE(DbLocal().isOpen());
}
