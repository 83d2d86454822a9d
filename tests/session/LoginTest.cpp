/*
 * Drives the login window through SesionTest. Ingresar attempts a login and returns the main
 * window, or null when the login does not complete. prompter records each message box and answers
 * from queued replies and inputs, terminado counts calls to the program-ending hook, and
 * FilaUsuario reads a user's row to show what the login wrote to it. Looping tests delete the menu
 * and the login window after each case, so each attempt starts in a new window.
 */
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <functional>

#include "SesionFixture.h"
#include "core/Codes.h"
#include "core/LocalDb.h"
#include "core/Sql.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// A menu is checked through its menuAction; any other name is looked up as an action. A missing
// control records a failure and counts as hidden.
bool Visible(QWidget* w, const char* nombre) {
  QAction* a = nullptr;
  if (auto* m = w->findChild<QMenu*>(QString::fromLatin1(nombre)))
    a = m->menuAction();
  else
    a = w->findChild<QAction*>(QString::fromLatin1(nombre));
  if (!a) ADD_FAILURE() << "no control " << nombre;
  return a && a->isVisible();
}

}  // namespace

using LoginTest = SesionTest;

// Each row gives, for one level, which of the five level-dependent menus and toolbar buttons are
// shown; the checks after the table hold for every level.
TEST_F(LoginTest, EachLevelReachesTheMainWindowWithTheMenusOfItsRow) {
  CrearLocal();  // supervisors open the local report database
  struct Caso {
    QString nivel;
    bool gerencia, reportes, pantallas, configuracion, venta;
  } casos[] = {
      {nivel::Taquilla, false, false, false, true, true},
      {nivel::Supervisor, true, true, false, true, false},
      {nivel::Visor, false, false, true, false, false},
      {nivel::Operador, false, false, false, true, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nivel.toStdString());
    // For example, a level named "Taquilla" logs in as "u_taquilla".
    const QString usuario = QStringLiteral("u_") + c.nivel.toLower();
    Usuario(usuario, QStringLiteral("1234"), c.nivel, QStringLiteral("G1"));
    prompter.Limpiar();
    Form_MenuPrincipal* menu = Ingresar(usuario, QStringLiteral("1234"));
    ASSERT_NE(menu, nullptr) << prompter.Textos().join(u'|').toStdString();
    EXPECT_TRUE(prompter.cajas.isEmpty());
    EXPECT_FALSE(login->isVisible());
    EXPECT_EQ(menu->windowTitle(), QStringLiteral("MENU PRINCIPAL -  CENTRO G1"));
    EXPECT_EQ(Visible(menu, "gerencia_menu"), c.gerencia);
    EXPECT_EQ(Visible(menu, "reportes_admin"), c.reportes);
    EXPECT_EQ(Visible(menu, "pantallamenus"), c.pantallas);
    EXPECT_EQ(Visible(menu, "conf_menu_pc"), c.configuracion);
    EXPECT_EQ(Visible(menu, "Toolbar1_1"), c.venta);
    EXPECT_TRUE(Visible(menu, "Toolbar1_2"));
    EXPECT_TRUE(Visible(menu, "acciones_menu"));
    EXPECT_TRUE(Visible(menu, "cerrar_menu"));
    EXPECT_TRUE(Visible(menu, "bdlocalmenu"));
    // These controls stay hidden for every level.
    for (const char* oculto :
         {"cp_menu", "vp_menu", "rpt_menu_Ganancias", "tbfija_pant_menu", "visor2menu", "tienda_menu", "acer_mnu"})
      EXPECT_FALSE(Visible(menu, oculto)) << oculto;
    EXPECT_EQ(menu->findChild<QLabel*>(QStringLiteral("StatusBar1_4"))->text(), usuario);
    EXPECT_EQ(menu->findChild<QLabel*>(QStringLiteral("StatusBar1_6"))->text(), c.nivel);
    EXPECT_EQ(menu->findChild<QLabel*>(QStringLiteral("StatusBar1_7"))->text(), QStringLiteral("CENTRO G1"));
    EXPECT_EQ(estado->sesion.usuario, usuario);
    EXPECT_EQ(estado->sesion.ch, QStringLiteral("CENTRO G1"));
    EXPECT_EQ(estado->sesion.mostrar_td, 1);

    const QVariantMap fila = FilaUsuario(usuario);
    // The login record: date and time from the test clock, MAC and public IP from the test
    // environment, and the program version 28006, which the login window shows as 2.8.06.
    EXPECT_EQ(fila["fecha_ingreso"].toString(), QStringLiteral("2026-03-14"));
    EXPECT_EQ(fila["hora_ingreso"].toString(), QStringLiteral("09:30:15"));
    EXPECT_EQ(fila["mac"].toString(), QStringLiteral("AA:BB:CC:00:00:01"));
    EXPECT_EQ(fila["ip_pc"].toString(), QStringLiteral("190.1.2.3"));
    EXPECT_EQ(fila["version"].toInt(), 28006);
    // Deleting both makes the next case start from a new login window.
    delete menu;
    delete login;
  }
  EXPECT_EQ(terminado, 0);
}

TEST_F(LoginTest, WrongNameOrPasswordIsRefusedAndTheWindowStays) {
  Usuario(QStringLiteral("taquilla1"), QStringLiteral("1234"), nivel::Taquilla, QStringLiteral("G1"));
  const QString noValido = QStringLiteral("EL usuario ó la clave no es válida. Vuelva a intentarlo");
  const QString claveMala = QStringLiteral("La contraseña no es válida. Vuelva a intentarlo");
  struct Caso {
    QString usuario, clave, mensaje;
  } casos[] = {
      {QStringLiteral("nadie"), QStringLiteral("1234"), noValido},
      {QStringLiteral("taquilla1"), QStringLiteral("4321"), claveMala},
      {QStringLiteral("TAQUILLA1"), QStringLiteral("1234"), claveMala},   // the lookup ignores case, the login does not
      {QStringLiteral("taquilla1 "), QStringLiteral("1234"), claveMala},  // trailing blank found by the collation
      {QStringLiteral("taquilla1"), QStringLiteral("1234 "), claveMala},
      {QStringLiteral("taquilla1"), QString(), claveMala},
      {QString(), QString(), noValido},
      // Quotes and SQL are plain text to a bound statement.
      {QStringLiteral("x' OR '1'='1"), QStringLiteral("1234"), noValido},
      {QStringLiteral("taquilla1' -- "), QStringLiteral("1234"), noValido},
      {QStringLiteral("taquilla1"), QStringLiteral("' OR ''='"), claveMala},
      {QStringLiteral("taquilla1\"; DROP TABLE usuarios; --"), QStringLiteral("1234"), noValido},
      // Characters outside code page 1252 can neither be a stored name nor a deciphered password.
      {QStringLiteral("taquilla1\u2713"), QStringLiteral("1234"), noValido},
      {QStringLiteral("taquilla1"), QStringLiteral("1234\u2713"), claveMala},
      {QStringLiteral("\u0442\u0430\u043a"), QStringLiteral("\U0001F600"), noValido},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.usuario.toStdString() + " / " + c.clave.toStdString());
    prompter.Limpiar();
    // Every refusal: one error box titled "Inicio de sesión", the window stays open, and focus
    // goes back to the password with all its text selected, so the next typing replaces it.
    EXPECT_EQ(Ingresar(c.usuario, c.clave), nullptr);
    ASSERT_EQ(prompter.cajas.size(), 1);
    EXPECT_EQ(prompter.cajas[0].texto, c.mensaje);
    EXPECT_EQ(prompter.cajas[0].titulo, QStringLiteral("Inicio de sesión"));
    EXPECT_EQ(prompter.cajas[0].icono, Icono::Error);
    EXPECT_TRUE(login->isVisible());
    auto* pass = login->findChild<QLineEdit*>(QStringLiteral("txtPassword"));
    EXPECT_EQ(login->focusWidget(), pass);
    EXPECT_EQ(pass->selectedText(), pass->text());
  }
  EXPECT_EQ(terminado, 0);
  // No refused attempt wrote a login record, and the injected SQL neither dropped nor added users.
  const QVariantMap fila = FilaUsuario(QStringLiteral("taquilla1"));
  EXPECT_EQ(fila["fecha_ingreso"].toString(), QString());
  EXPECT_EQ(fila["mac"].toString(), QString());
  EXPECT_EQ(Filas(Db(), QStringLiteral("SELECT usuario FROM usuarios")).size(), 1);
}

TEST_F(LoginTest, ProgramEndingRulesShowTheirMessageAndEndTheProgram) {
  struct Caso {
    const char* que;
    QVariantMap usuario;
    QVariantMap configuracion;
    QString texto, titulo;
  } casos[] = {
      {"bound to another PC today",
       {{"fecha_ingreso", "2026-03-14"}, {"mac", "AA:BB:CC:99:99:99"}},
       {},
       QStringLiteral("Esta Sesión ya fue abierta en otra pc, Comuniquese con el Administrador"),
       QStringLiteral("Control Manager")},
      {"suspended",
       {{"estatus", "Baja"}},
       {},
       QStringLiteral("CUENTA SUSPENDIDA POR FALTA DE PAGO"),
       QStringLiteral("DEPARTAMENTO DE COBRANZA")},
      {"too old",
       {},
       {{"vmt", 28007}},
       QStringLiteral("La version es muy vieja, debe actualizar el sistema para poder ingresar"),
       QStringLiteral("Actualizar")},
  };
  // n gives each case its own user, so an earlier case's row does not affect the next.
  int n = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    const QString usuario = QStringLiteral("fin%1").arg(++n);
    Usuario(usuario, QStringLiteral("1234"), nivel::Taquilla, QStringLiteral("G1"), c.usuario);
    // vmt defaults to 0, so only the version case sets a minimum (28007) above the program's
    // 28006.
    EjecutarSql(Db(), QStringLiteral("UPDATE configuracion SET vmt = ?"), {c.configuracion.value("vmt", 0)});
    const QVariantMap antes = FilaUsuario(usuario);
    prompter.Limpiar();
    terminado = 0;
    EXPECT_EQ(Ingresar(usuario, QStringLiteral("1234")), nullptr);
    ASSERT_EQ(prompter.cajas.size(), 1);
    EXPECT_EQ(prompter.cajas[0].texto, c.texto);
    EXPECT_EQ(prompter.cajas[0].titulo, c.titulo);
    EXPECT_EQ(prompter.cajas[0].icono, Icono::Error);
    EXPECT_EQ(terminado, 1);
    // The user row is identical before and after, so nothing of the login was written.
    EXPECT_EQ(FilaUsuario(usuario), antes);  // no login record
  }
}

// A binding to another PC blocks only on the same race day; an earlier day, an empty MAC or this
// PC's own MAC lets the login through, and the row is bound to this PC again.
TEST_F(LoginTest, TheBindingOnlyHoldsOnTheRaceDayAndForAnotherPc) {
  struct Caso {
    const char* que;
    const char* fecha;
    const char* mac;
  } casos[] = {
      {"earlier race day, other PC", "2026-03-13", "AA:BB:CC:99:99:99"},
      {"today, released", "2026-03-14", ""},
      {"today, this PC", "2026-03-14", "AA:BB:CC:00:00:01"},
  };
  int n = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    const QString usuario = QStringLiteral("pc%1").arg(++n);
    Usuario(usuario, QStringLiteral("clave"), nivel::Taquilla, QStringLiteral("G1"),
            {{"fecha_ingreso", c.fecha}, {"mac", c.mac}});
    Form_MenuPrincipal* menu = Ingresar(usuario, QStringLiteral("clave"));
    ASSERT_NE(menu, nullptr) << prompter.Textos().join(u'|').toStdString();
    EXPECT_EQ(FilaUsuario(usuario)["mac"].toString(), QStringLiteral("AA:BB:CC:00:00:01"));
    delete menu;
    delete login;
  }
  EXPECT_EQ(terminado, 0);
}

// Each level is compared with its own column: Visor with vmp, Socio with vmg, Operador and
// Taquilla with vmt. 28007 is above the program's 28006 and ends it, 28006 passes, and Taquilla
// ignores vmg even at 99999.
TEST_F(LoginTest, TheVersionGateComparesTheMinimumOfTheLevel) {
  struct Caso {
    QString nivel;
    const char* columna;
    int minimo;
    bool termina;
  } casos[] = {
      {nivel::Visor, "vmp", 28007, true},     {nivel::Visor, "vmt", 28007, false},
      {nivel::Socio, "vmg", 28007, true},     {nivel::Socio, "vmp", 28007, false},
      {nivel::Operador, "vmt", 28007, true},  {nivel::Taquilla, "vmt", 28006, false},
      {nivel::Taquilla, "vmg", 99999, false},
  };
  int n = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nivel.toStdString() + " " + c.columna);
    // All three minimums are cleared first, so only the case's column decides.
    EjecutarSql(Db(), QStringLiteral("UPDATE configuracion SET vmt = 0, vmp = 0, vmg = 0"));
    EjecutarSql(Db(), QStringLiteral("UPDATE configuracion SET %1 = ?").arg(QLatin1String(c.columna)), {c.minimo});
    const QString usuario = QStringLiteral("v%1").arg(++n);
    Usuario(usuario, QStringLiteral("1234"), c.nivel, QStringLiteral("G1"));
    terminado = 0;
    Form_MenuPrincipal* menu = Ingresar(usuario, QStringLiteral("1234"));
    EXPECT_EQ(terminado, c.termina ? 1 : 0);
    EXPECT_EQ(menu != nullptr, !c.termina);
    delete menu;
    delete login;
  }
}

TEST_F(LoginTest, ASupervisorWithoutLocalDatabaseIsOfferedToCreateIt) {
  Usuario(QStringLiteral("super"), QStringLiteral("1234"), nivel::Supervisor, QStringLiteral("G1"));
  // The first Yes accepts the offer and the queued input is the access code it asks for.
  prompter.respuestas << Respuesta::Si;
  prompter.entradas << QStringLiteral("90817");
  // The attempt that creates the database still returns no window.
  EXPECT_EQ(Ingresar(QStringLiteral("super"), QStringLiteral("1234")), nullptr);
  ASSERT_GE(prompter.cajas.size(), 3);
  EXPECT_EQ(prompter.cajas[0].texto,
            QStringLiteral("Este Usuario Requiere crear las credenciales para los reportes desea hacerlo? "));
  EXPECT_EQ(prompter.cajas[2].texto, QStringLiteral("La BD ha sido creada con exito"));
  EXPECT_TRUE(login->isVisible());
  // The creation happens before any login record is written.
  EXPECT_EQ(FilaUsuario(QStringLiteral("super"))["mac"].toString(), QString());

  // The database now exists: the next attempt goes through.
  prompter.Limpiar();
  ASSERT_NE(Ingresar(QStringLiteral("super"), QStringLiteral("1234")), nullptr)
      << prompter.Textos().join(u'|').toStdString();
  // The second attempt opens the local report database.
  EXPECT_TRUE(DbLocal().isOpen());
}

TEST_F(LoginTest, DecliningTheReportDatabaseStopsThePromptButNeverLocksTheSupervisorOut) {
  const QString pregunta =
      QStringLiteral("Este Usuario Requiere crear las credenciales para los reportes desea hacerlo? ");
  Usuario(QStringLiteral("super"), QStringLiteral("1234"), nivel::Supervisor, QStringLiteral("G1"));
  prompter.respuestas << Respuesta::No;
  EXPECT_EQ(Ingresar(QStringLiteral("super"), QStringLiteral("1234")), nullptr);
  EXPECT_EQ(prompter.Textos(), QStringList{pregunta});

  // Later attempts, in this window or after a restart, are not asked the prompt again: the
  // clerk is told why the supervisor cannot enter, and offered the way out in the same box.
  for (bool reinicio : {false, true}) {
    SCOPED_TRACE(reinicio ? "new login window" : "same login window");
    // Deleting the window makes the next Ingresar start with a new one, as after a restart.
    if (reinicio) delete login;
    prompter.Limpiar();
    prompter.respuestas << Respuesta::No;
    EXPECT_EQ(Ingresar(QStringLiteral("super"), QStringLiteral("1234")), nullptr);
    ASSERT_EQ(prompter.cajas.size(), 1);
    EXPECT_TRUE(prompter.cajas[0].texto.startsWith(
        QStringLiteral("No se pudo abrir la base de datos local de reportes de esta PC.\n\n")))
        << prompter.cajas[0].texto.toStdString();
    // The offer to create the database is the end of the same box, so a No answer ends the attempt
    // with a single box.
    EXPECT_TRUE(prompter.cajas[0].texto.endsWith(kOfertaBDLocal)) << prompter.cajas[0].texto.toStdString();
    EXPECT_EQ(prompter.cajas[0].titulo, QStringLiteral("Inicio de sesión"));
    EXPECT_TRUE(login->isVisible());
  }
  EXPECT_EQ(FilaUsuario(QStringLiteral("super"))["mac"].toString(), QString());

  // Yes and the access code create it from the login window; the next attempt enters.
  prompter.Limpiar();
  prompter.respuestas << Respuesta::Si;
  // kCodigoCreacion is the access code the creation asks for.
  prompter.entradas << kCodigoCreacion;
  EXPECT_EQ(Ingresar(QStringLiteral("super"), QStringLiteral("1234")), nullptr);
  EXPECT_EQ(prompter.Textos().value(2), QStringLiteral("La BD ha sido creada con exito"));
  prompter.Limpiar();
  EXPECT_NE(Ingresar(QStringLiteral("super"), QStringLiteral("1234")), nullptr)
      << prompter.Textos().join(u'|').toStdString();
  EXPECT_EQ(terminado, 0);
}

// After this PC declined the report database, a central failure must show its own reason and not
// the refusal about the local database; each case breaks one thing, checks the box, mends it, and
// logs in.
TEST_F(LoginTest, LoginFailuresReachTheClerkAfterThisPcDeclinedTheReportDatabase) {
  Usuario(QStringLiteral("super"), QStringLiteral("1234"), nivel::Supervisor, QStringLiteral("G1"));
  prompter.respuestas << Respuesta::No;
  EXPECT_EQ(Ingresar(QStringLiteral("super"), QStringLiteral("1234")), nullptr);
  ASSERT_EQ(prompter.cajas.size(), 1);  // the prompt, answered No

  // Runs raw SQL on the central database and fails the test if the server refuses it.
  auto sql = [this](const QString& texto) {
    QSqlQuery q(Db());
    ASSERT_TRUE(q.exec(texto)) << q.lastError().text().toStdString();
  };
  const QString ingreso = QStringLiteral("No se pudo completar el ingreso.\n\n");
  struct Caso {
    const char* que;
    QString usuario, grupo;
    std::function<void()> romper, arreglar;
    QString texto;  // the message begins with it
  } casos[] = {
      {"the user's group has no row", QStringLiteral("sin_grupo"), QStringLiteral("G9"), [] {},
       [this] { Grupo(QStringLiteral("G9")); },
       ingreso + QStringLiteral("El grupo \"G9\" del usuario no existe en el servidor central.")},
      {"configuracion is empty", QStringLiteral("sin_dia"), QStringLiteral("G1"),
       [&] { sql(QStringLiteral("DELETE FROM configuracion")); }, [this] { ConfiguracionDia(kHoy, 1); },
       ingreso + QStringLiteral("La tabla configuracion del servidor central no tiene ninguna fila.")},
      {"the login record is refused", QStringLiteral("sin_registro"), QStringLiteral("G1"),
       [&] {
         // Blocks every update of usuarios, so the login record fails and the server's message
         // text reaches the box.
         sql(QStringLiteral("CREATE TRIGGER no_registrar BEFORE UPDATE ON usuarios FOR EACH ROW "
                            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'registro de ingreso bloqueado'"));
       },
       [&] { sql(QStringLiteral("DROP TRIGGER no_registrar")); },
       QStringLiteral("No se pudo registrar el ingreso del usuario en el servidor central.\n\n"
                      "registro de ingreso bloqueado")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    // Each case uses its own user, in the group the fault needs.
    Usuario(c.usuario, QStringLiteral("1234"), nivel::Taquilla, c.grupo);
    c.romper();
    prompter.Limpiar();
    EXPECT_EQ(Ingresar(c.usuario, QStringLiteral("1234")), nullptr);
    ASSERT_EQ(prompter.cajas.size(), 1) << prompter.Textos().join(u'|').toStdString();
    EXPECT_TRUE(prompter.cajas[0].texto.startsWith(c.texto)) << prompter.cajas[0].texto.toStdString();
    EXPECT_EQ(prompter.cajas[0].titulo, QStringLiteral("Inicio de sesión"));
    EXPECT_EQ(prompter.cajas[0].icono, Icono::Error);
    EXPECT_EQ(FilaUsuario(c.usuario)["mac"].toString(), QString());
    EXPECT_EQ(terminado, 0);

    // The window stays usable: once the fault is mended the same attempt goes through.
    ASSERT_TRUE(login->isVisible());
    // Mending the fault must be enough: the same window and user now log in.
    c.arreglar();
    prompter.Limpiar();
    Form_MenuPrincipal* menu = Ingresar(c.usuario, QStringLiteral("1234"));
    EXPECT_NE(menu, nullptr) << prompter.Textos().join(u'|').toStdString();
    delete menu;
    delete login;
  }
}

TEST_F(LoginTest, WithoutPublicAddressTheClerkIsWarnedAndTheLoginCompletes) {
  // An empty public address: the login warns and writes an empty ip_pc over the earlier 1.1.1.1.
  entorno->ip.clear();
  Usuario(QStringLiteral("taquilla1"), QStringLiteral("1234"), nivel::Taquilla, QStringLiteral("G1"),
          {{"ip_pc", "1.1.1.1"}});
  ASSERT_NE(Ingresar(QStringLiteral("taquilla1"), QStringLiteral("1234")), nullptr);
  ASSERT_EQ(prompter.cajas.size(), 1);
  EXPECT_EQ(prompter.cajas[0].texto,
            QStringLiteral("Checkee su conexion a internet por favor, parece que esta fallando."));
  EXPECT_EQ(prompter.cajas[0].titulo, QStringLiteral("Ups!"));
  EXPECT_EQ(prompter.cajas[0].icono, Icono::Error);
  EXPECT_EQ(FilaUsuario(QStringLiteral("taquilla1"))["ip_pc"].toString(), QString());
}

TEST_F(LoginTest, TheIndicatorShowsWhetherThePcIsOnline) {
  login = new frmLogin(*estado);
  auto* indicador = login->findChild<QLabel*>(QStringLiteral("Label_internet"));
  auto* timer = login->findChild<QTimer*>(QStringLiteral("Timer1"));
  EXPECT_EQ(login->windowTitle(), QStringLiteral("Acceso"));
  EXPECT_EQ(login->findChild<QLabel*>(QStringLiteral("Label3"))->text(),
            QStringLiteral("....:::: Velmora 2.8.06::::...."));
  // Connectivity is checked every three seconds while the window is open.
  EXPECT_EQ(timer->interval(), 3000);
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(indicador->text(), QStringLiteral("Online"));
  EXPECT_EQ(indicador->palette().color(QPalette::Window), QColor(0x00, 0xFF, 0x00));
  EXPECT_EQ(indicador->palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0xFF));
  entorno->conectado = false;
  // Called directly instead of waiting for the timer, so the test runs without an event loop.
  login->ActualizarIndicador();
  EXPECT_EQ(indicador->text(), QStringLiteral("No hay Internet"));
  EXPECT_EQ(indicador->palette().color(QPalette::Window), QColor(0xFF, 0x00, 0x00));
  EXPECT_EQ(indicador->palette().color(QPalette::WindowText), QColor(0xFF, 0xFF, 0xFF));
  // The state's ticket font size is 8 at this point.
  EXPECT_EQ(estado->impresion.tamletra, 8);
}

TEST_F(LoginTest, AnUnreachableServerIsReportedAndTheWindowStaysUsable) {
  // Port 1 points the central connection at a server that does not answer.
  estado->instalacion.central.port = 1;
  // A separate AppState with the same installation, prompter and clock, so only this window sees
  // the bad port.
  AppState sinServidor(estado->instalacion, prompter, reloj);
  sinServidor.pc = entorno;
  sinServidor.terminarPrograma = [this] { ++terminado; };
  login = new frmLogin(sinServidor);
  // Building the window already tries the server and reports the failure once.
  ASSERT_EQ(prompter.cajas.size(), 1);
  EXPECT_EQ(prompter.cajas[0].texto,
            QStringLiteral(" HA OCURRIDO UN ERROR CON LA CONEXIÓN, REVISE LA CONEXION DE INTERNET "));
  EXPECT_EQ(prompter.cajas[0].titulo, QStringLiteral("CONEXION CON EL SERVIDOR"));
  prompter.Limpiar();
  login->show();
  EXPECT_EQ(Ingresar(QStringLiteral("taquilla1"), QStringLiteral("1234")), nullptr);
  // The attempt tries the connection again (its message once more), then says why the login
  // failed: a central failure is no reason to offer a local report database.
  ASSERT_EQ(prompter.cajas.size(), 2) << prompter.Textos().join(u'|').toStdString();
  EXPECT_EQ(prompter.cajas[0].titulo, QStringLiteral("CONEXION CON EL SERVIDOR"));
  const QString ingreso = QStringLiteral("No se pudo completar el ingreso.\n\n");
  EXPECT_TRUE(prompter.cajas[1].texto.startsWith(ingreso));
  // The second box has text after the prefix, which is the server's own error.
  EXPECT_GT(prompter.cajas[1].texto.size(), ingreso.size());  // with the server's reason
  EXPECT_EQ(prompter.cajas[1].titulo, QStringLiteral("Inicio de sesión"));
  EXPECT_EQ(prompter.cajas[1].icono, Icono::Error);
  EXPECT_TRUE(login->isVisible());
  EXPECT_EQ(terminado, 0);
  delete login;
}
