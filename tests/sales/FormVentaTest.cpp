/*
 * Drives the Form_Venta_TD sale window with real key and mouse events over a prepared sales day.
 * Each test checks what lands in ma_principal, what goes to the printer, and which boxes are
 * shown. ScriptedPrompter records every box the window shows and answers questions from a queued
 * list. The printer port COM3 is mapped to a file in a temporary directory, so printed bytes can
 * be read back. COM9 is mapped to a path that does not exist, so printing fails. The AppState hook
 * that ends the program only counts its calls.
 */
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "SalesFixture.h"
#include "ScriptedPrompter.h"
#include "core/Sql.h"
#include "sales/Form_Venta_TD.h"
#include "session/AppState.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// E ends every line in the expected printout.
const QByteArray E("\x1B\x19\r\n");

// Adds the window, its AppState, the prompter and the port files to the sales-day fixture.
class VentanaVenta : public DiaDeVenta {
 public:
  void SetUp() override {
    DiaDeVenta::SetUp();
    if (HasFatalFailure()) return;
    // The installation uses the fixture's central database and maps port names to files.
    Instalacion inst;
    inst.central = Central();
    inst.puertos.insert(QStringLiteral("COM3:"), dir.filePath(QStringLiteral("com3.txt")));
    // This directory is never created, so opening the COM9 file fails when a test sets it as the
    // port.
    inst.puertos.insert(QStringLiteral("COM9:"), dir.filePath(QStringLiteral("no/existe/com9.txt")));
    estado = std::make_unique<AppState>(inst, prompter, reloj);
    estado->sesion = sesion;
    estado->impresion = {QStringLiteral("COM3:"), 1, 0, 8};
    // Counts the calls instead of ending the process, so a test can assert that a suspended clerk
    // was thrown out.
    estado->terminarPrograma = [this] { ++terminado; };
  }
  void TearDown() override {
    // The form is destroyed first because it was built from *estado.
    form.reset();
    estado.reset();
    DiaDeVenta::TearDown();
  }

  // Copies the fixture's session in again on every open, so changes made to sesion before opening
  // (as in the permissions test) reach the window.
  Form_Venta_TD& Abrir() {
    estado->sesion = sesion;
    form = std::make_unique<Form_Venta_TD>(*estado);
    form->show();
    form->activateWindow();
    // Waits until the window is active, so the key clicks that follow go to its focused widget.
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    return *form;
  }
  // Finds a child widget by object name. A missing name fails the expectation with that name and
  // returns null.
  template <typename T = QWidget>
  T* W(const char* nombre) {
    T* w = form->findChild<T*>(QString::fromLatin1(nombre));
    EXPECT_NE(w, nullptr) << nombre;
    return w;
  }
  void Enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }
  void Clic(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton);
  }
  // Returns an empty array when nothing was printed and the port file was never created.
  QByteArray Impreso() {
    QFile f(dir.filePath(QStringLiteral("com3.txt")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // The clerk's keys for one play: tables, Enter, horse, Enter, Enter on the button.
  void Jugar(const QString& tablas, const QString& caballo) {
    QTest::keyClicks(W<QLineEdit>("Text_Monto"), tablas);
    Enter(W("Text_Monto"));
    QTest::keyClicks(W<QLineEdit>("Text_datos_V1_1"), caballo);
    Enter(W("Text_datos_V1_1"));
    // After the horse's Enter the focus is on the process button, so this Enter sells the play.
    Enter(QApplication::focusWidget());
  }

  QTemporaryDir dir;
  ScriptedPrompter prompter;
  std::unique_ptr<AppState> estado;
  std::unique_ptr<Form_Venta_TD> form;
  int terminado = 0;
};

}  // namespace

// 2 tables on horse 3 cost 60 BS. The ticket code is 40107 followed by the row's number.
TEST_F(VentanaVenta, TablaDinamicaSoldWithTheClerksKeysIsStoredPrintedAndCleared) {
  Abrir();
  EXPECT_EQ(W<QLineEdit>("Text_datos_V1_0")->text(), QStringLiteral("1"));
  EXPECT_EQ(W<QLabel>("Label_Barner")->text(), QStringLiteral("CENTRO HÍPICO    CENTRO G1  "));
  EXPECT_EQ(W<QLabel>("Label_Moneda_0")->text(), QStringLiteral("BS"));
  EXPECT_EQ(form->juego_activo(), 1);
  // Queues the Yes answer to the confirmation box the sale shows.
  prompter.respuestas << Respuesta::Si;

  QTest::keyClicks(W<QLineEdit>("Text_Monto"), QStringLiteral("2"));
  Enter(W("Text_Monto"));
  EXPECT_TRUE(W("Text_datos_V1_1")->hasFocus());
  QTest::keyClicks(W<QLineEdit>("Text_datos_V1_1"), QStringLiteral("3"));
  Enter(W("Text_datos_V1_1"));
  EXPECT_TRUE(W("boton_procesar")->hasFocus());
  Enter(W("boton_procesar"));

  // Exactly one box, the confirmation, is shown. On failure the texts of all recorded boxes are
  // printed.
  ASSERT_EQ(prompter.cajas.size(), 1) << prompter.Textos().join(u'|').toStdString();
  EXPECT_TRUE(prompter.cajas[0].texto.contains(QStringLiteral("2  TABLAS  AL CAB: 3    POR: 60 BS")));
  const auto filas = Filas(Db(), QStringLiteral("SELECT * FROM ma_principal"));
  ASSERT_EQ(filas.size(), 1);
  const QString codigo = filas[0]["nu_boleto"].toString();
  EXPECT_EQ(codigo, QStringLiteral("40107") + filas[0]["numero"].toString());
  EXPECT_EQ(filas[0]["tablas"].toInt(), 2);
  // The whole printout is compared byte for byte: header, house data, clerk, date and time, code,
  // race, horse, tables, cost, and the closing bytes.
  EXPECT_EQ(Impreso(), QByteArray(40, '*') + E + QByteArray(12, ' ') + "VENTA DINAMICAS" + E + QByteArray(40, '*') + E +
                           " HIPICA VELMORA C.A." + E + " J-12345678-9" + E + "CH CENTRO G1" + E + "TAQUILLA ANA PEREZ" +
                           E + "F: 07-01-2027H: 14:35:10" + E + "BOLETO: " + codigo.toLatin1() + E + "CARRERA: 1" + E +
                           "CABALLO: (3) CABALLO 3" + E + "N\xBA DE TABLAS: 2" + E + "COSTO DEL BOLETO: 60" + E + E + E +
                           "\x1B" "d\x01\r\n");
  // After a sale both boxes are emptied and the focus goes back to the amount, ready for the next
  // play.
  EXPECT_TRUE(W<QLineEdit>("Text_Monto")->text().isEmpty());
  EXPECT_TRUE(W<QLineEdit>("Text_datos_V1_1")->text().isEmpty());
  EXPECT_TRUE(W("Text_Monto")->hasFocus());
}

TEST_F(VentanaVenta, TablaFijaInTheSecondCurrency) {
  Abrir();
  // Command6 switches the window to Tabla Fija and is highlighted in yellow. Clicking the second
  // currency label makes currency 2 ($) active.
  Clic(W("Command6"));
  EXPECT_EQ(W<QLabel>("Label1_0")->text(), QStringLiteral("VENTA TABLA FIJA"));
  EXPECT_TRUE(W<QPushButton>("Command6")->styleSheet().contains(QStringLiteral("#ffff00")));
  Clic(W("Label_Moneda_1"));
  EXPECT_EQ(estado->moneda_activa, 2);
  EXPECT_EQ(form->etiqueta_moneda(), QStringLiteral("$"));
  prompter.respuestas << Respuesta::Si;
  Jugar(QStringLiteral("3"), QStringLiteral("4"));
  ASSERT_EQ(prompter.cajas.size(), 1);
  // In Tabla Fija a table costs 8, so 3 tables cost 3 × 8 = 24 in $.
  EXPECT_TRUE(prompter.cajas[0].texto.contains(QStringLiteral("ES DE : 8     ")));
  EXPECT_TRUE(prompter.cajas[0].texto.contains(QStringLiteral("POR: 24 $")));
  const auto filas = Filas(Db(), QStringLiteral("SELECT * FROM ma_principal"));
  ASSERT_EQ(filas.size(), 1);
  EXPECT_EQ(filas[0]["id_juego"].toInt(), 2);
  EXPECT_EQ(filas[0]["id_moneda"].toInt(), 2);
  // The code prefix is 20107 here, against 40107 for Tabla Dinámica.
  EXPECT_TRUE(filas[0]["nu_boleto"].toString().startsWith(QStringLiteral("20107")));
  EXPECT_TRUE(Impreso().contains("VENTA TABLA FIJA"));
}

TEST_F(VentanaVenta, NoAtTheQuestionDropsThePlayAndRefusalsKeepTheText) {
  Abrir();
  // A No answer to the question stores nothing and clears the amount.
  prompter.respuestas << Respuesta::No;
  Jugar(QStringLiteral("2"), QStringLiteral("3"));
  EXPECT_EQ(ValorUnico(Db(), QStringLiteral("SELECT COUNT(*) FROM ma_principal")).toInt(), 0);
  EXPECT_TRUE(W<QLineEdit>("Text_Monto")->text().isEmpty());

  // A horse above cab_max: the message, the focus and the text stay.
  prompter.Limpiar();
  QTest::keyClicks(W<QLineEdit>("Text_datos_V1_1"), QStringLiteral("15"));
  W("Text_datos_V1_1")->setFocus();
  Enter(W("Text_datos_V1_1"));
  ASSERT_EQ(prompter.cajas.size(), 1);
  EXPECT_EQ(prompter.cajas[0].texto, QStringLiteral("EL NUMERO DE CABALLO NO ES VALIDO"));
  EXPECT_EQ(prompter.cajas[0].titulo, QStringLiteral("VALIDACION DE DATOS"));
  EXPECT_TRUE(W("Text_datos_V1_1")->hasFocus());
  EXPECT_EQ(W<QLineEdit>("Text_datos_V1_1")->text(), QStringLiteral("15"));

  // 0 or nothing: Enter does nothing; Backspace in an empty box goes back to the amount.
  prompter.Limpiar();
  W<QLineEdit>("Text_datos_V1_1")->clear();
  Enter(W("Text_datos_V1_1"));
  EXPECT_TRUE(prompter.cajas.isEmpty());
  EXPECT_TRUE(W("Text_datos_V1_1")->hasFocus());
  // Backspace in an empty horse box moves the focus back to the amount.
  QTest::keyClick(W("Text_datos_V1_1"), Qt::Key_Backspace);
  EXPECT_TRUE(W("Text_Monto")->hasFocus());

  // A refusal from the sale selects the box it names.
  Sql(QStringLiteral("UPDATE carreras SET retirado = 1 WHERE nu_caballo = 5"));
  Jugar(QStringLiteral("1"), QStringLiteral("5"));
  ASSERT_EQ(prompter.cajas.size(), 1);
  EXPECT_EQ(prompter.cajas[0].texto, QStringLiteral("EL CABALLO ESTA RETIRADO"));
  EXPECT_EQ(prompter.cajas[0].titulo, QStringLiteral("VERIFIQUE E INTENTE DE NUEVO"));
  EXPECT_TRUE(W("Text_datos_V1_1")->hasFocus());
  // The refused horse's text is left selected and the amount is kept, so the clerk can type over
  // it.
  EXPECT_EQ(W<QLineEdit>("Text_datos_V1_1")->selectedText(), QStringLiteral("5"));
  EXPECT_EQ(W<QLineEdit>("Text_Monto")->text(), QStringLiteral("1"));
}

TEST_F(VentanaVenta, LettersSignsAndPastedTextNeverReachTheBoxes) {
  Abrir();
  // Typed letters, signs and quotes are dropped, so only the digits 1 and 2 remain.
  QTest::keyClicks(W<QLineEdit>("Text_Monto"), QStringLiteral("a-1.b,2'"));
  EXPECT_EQ(W<QLineEdit>("Text_Monto")->text(), QStringLiteral("12"));
  auto* caballo = W<QLineEdit>("Text_datos_V1_1");
  caballo->setText(QStringLiteral("4';DROP1"));
  // setText does not emit textEdited, so the test emits it to run the window's filter on the
  // pasted text.
  emit caballo->textEdited(caballo->text());
  EXPECT_EQ(caballo->text(), QStringLiteral("41"));
}

TEST_F(VentanaVenta, GroupWithoutTablaDinamicaNorTablaFijaIsToldAtLoad) {
  // Both games are turned off for the session, so loading the window shows the permission box.
  sesion.mostrar_td = 0;
  sesion.mostrar_tf = 0;
  Abrir();
  ASSERT_EQ(prompter.cajas.size(), 1);
  EXPECT_EQ(prompter.cajas[0].texto, QStringLiteral(" No tiene permiso para este juego"));
  EXPECT_EQ(prompter.cajas[0].titulo, QStringLiteral("Llamar administracion si desea activarlo"));
  EXPECT_EQ(form->juego_activo(), 2);
  EXPECT_EQ(W<QLabel>("Label1_0")->text(), QStringLiteral("VENTA TABLA DINAMICA"));
  // The buttons for the two games are hidden.
  EXPECT_FALSE(W("Command3")->isVisible());
  EXPECT_FALSE(W("Command6")->isVisible());
}

TEST_F(VentanaVenta, SingleCurrencyOffersOnlyTheFirstLabel) {
  // With dolar_activado off only the first currency label is shown. With multimoneda also off, the
  // reopened window hides the whole currency frame.
  Sql(QStringLiteral("UPDATE configuracion SET dolar_activado = 0"));
  Abrir();
  EXPECT_TRUE(W("Label_Moneda_0")->isVisible());
  EXPECT_FALSE(W("Label_Moneda_1")->isVisible());
  Sql(QStringLiteral("UPDATE configuracion SET multimoneda = 0"));
  form.reset();
  Abrir();
  EXPECT_FALSE(W("Frame_Moneda")->isVisible());
}

TEST_F(VentanaVenta, ClosedRaceShowsCerradoAndASuspendedClerkIsThrownOut) {
  Abrir();
  auto* timer1 = W<QTimer>("Timer1");
  auto* activo = W<QTimer>("Timer_Activo");
  EXPECT_FALSE(activo->isActive());
  Sql(QStringLiteral("UPDATE configuracion SET modificar = 0, mensajetf = 'CARRERA 1 CERRADA'"));
  // Restarting each timer with a 1 ms interval and waiting 30 ms makes it tick now instead of
  // after its normal interval.
  timer1->start(1);
  QTest::qWait(30);
  EXPECT_EQ(W<QLabel>("Label_estado")->text(), QStringLiteral("CERRADO"));
  EXPECT_TRUE(W<QLineEdit>("Text_datos_V1_0")->text().isEmpty());
  EXPECT_TRUE(W<QLabel>("Label_Mensaje")->isVisible());
  EXPECT_EQ(W<QLabel>("Label_Mensaje")->text(), QStringLiteral("CARRERA 1 CERRADA"));
  // Timer_Activo is off while the race is open and is started once the window sees it closed.
  ASSERT_TRUE(activo->isActive());

  activo->start(1);
  QTest::qWait(30);
  // The first tick with the account still active leaves the program running. After the clerk is
  // set to Baja, the next tick ends it and shows the suspension box.
  EXPECT_EQ(terminado, 0);  // an active account stays
  Sql(QStringLiteral("UPDATE usuarios SET estatus = 'Baja' WHERE usuario = 'taq1'"));
  activo->start(1);
  QTest::qWait(30);
  EXPECT_EQ(terminado, 1);
  ASSERT_FALSE(prompter.cajas.isEmpty());
  EXPECT_EQ(prompter.cajas.last().texto, QStringLiteral("Su Sistema se encuentra Suspendido, Comuniquese con el Administrador"));
  EXPECT_EQ(prompter.cajas.last().titulo, QStringLiteral("Control Manager"));
}

TEST_F(VentanaVenta, PrintFailureAfterTheSaleSaysTheTicketWasSold) {
  // Points printing at the port whose file cannot be opened.
  estado->impresion.puerto = QStringLiteral("COM9:");
  Abrir();
  prompter.respuestas << Respuesta::Si;
  Jugar(QStringLiteral("1"), QStringLiteral("2"));
  const QString codigo = ValorUnico(Db(), QStringLiteral("SELECT nu_boleto FROM ma_principal")).toString();
  ASSERT_FALSE(codigo.isEmpty());
  // The sale is stored before the print fails, so a second box tells the clerk that the ticket
  // with that code was sold.
  ASSERT_EQ(prompter.cajas.size(), 2);
  EXPECT_TRUE(prompter.cajas[1].texto.startsWith(QStringLiteral("EL BOLETO %1 FUE VENDIDO").arg(codigo)));
  EXPECT_EQ(prompter.cajas[1].titulo, QStringLiteral("IMPRESION DEL BOLETO"));
}

TEST_F(VentanaVenta, NothingPrintedWhenPrintingIsOffAndClosingTellsTheMainWindow) {
  // With printing off the sale is still stored, and the port file is never created.
  estado->impresion.impresion = 0;
  Abrir();
  prompter.respuestas << Respuesta::Si;
  Jugar(QStringLiteral("1"), QStringLiteral("2"));
  EXPECT_EQ(ValorUnico(Db(), QStringLiteral("SELECT COUNT(*) FROM ma_principal WHERE nu_boleto <> ''")).toInt(), 1);
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("com3.txt"))));
  int cerrado = 0;
  // Clicking boton_salir emits cerrado once and hides the window.
  QObject::connect(form.get(), &Form_Venta_TD::cerrado, [&] { ++cerrado; });
  Clic(W("boton_salir"));
  EXPECT_EQ(cerrado, 1);
  EXPECT_FALSE(form->isVisible());
}

TEST_F(VentanaVenta, DatabaseFailureDuringASaleGivesTheConnectionMessage) {
  Abrir();
  // Dropping the table makes the sale's database work fail, which gives the connection box. The
  // focus stays on the horse box.
  Sql(QStringLiteral("DROP TABLE ma_principal"));
  Jugar(QStringLiteral("1"), QStringLiteral("2"));
  ASSERT_FALSE(prompter.cajas.isEmpty());
  EXPECT_EQ(prompter.cajas.last().texto, QStringLiteral("VERIFIQUE LA INFORMACION E INTENTE NUEVAMENTE "));
  EXPECT_EQ(prompter.cajas.last().titulo, QStringLiteral("VERIFICACION DE LA CONEXION"));
  EXPECT_TRUE(W("Text_datos_V1_1")->hasFocus());
}

TEST_F(VentanaVenta, TimerTicksWaitWhileASaleAsksItsQuestion) {
  Abrir();
  Sql(QStringLiteral("UPDATE usuarios SET estatus = 'Baja' WHERE usuario = 'taq1'"));
  auto* activo = W<QTimer>("Timer_Activo");
  int terminadoDuranteLaPregunta = -1;
  // Runs while the confirmation box is open. The box's event loop lets the timer fire, yet the
  // clerk is not thrown out during the question.
  prompter.alMostrar = [&](const Caja&) {
    activo->start(1);
    QTest::qWait(30);  // the box's own event loop runs the timers
    terminadoDuranteLaPregunta = terminado;
  };
  prompter.respuestas << Respuesta::Si;
  Jugar(QStringLiteral("1"), QStringLiteral("2"));
  prompter.alMostrar = nullptr;
  EXPECT_EQ(terminadoDuranteLaPregunta, 0);
  EXPECT_EQ(ValorUnico(Db(), QStringLiteral("SELECT COUNT(*) FROM ma_principal")).toInt(), 1);
  // Once the sale is done, the tick that was held back runs and ends the program.
  QTest::qWait(30);
  EXPECT_EQ(terminado, 1);
}
