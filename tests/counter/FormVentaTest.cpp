/*
 * Drives the ticket window Form_Venta_TD through real key presses and clicks, then checks the
 * database rows, the bytes written to the file behind COM3:, the labels, and the boxes that
 * ScriptedPrompter records instead of showing. VentanaVenta builds a fresh AppState on top of the
 * DiaDeVenta fixture. Abrir then creates and activates the window from that state. Any answer the
 * window will ask for must be queued in prompter.respuestas before the keys that lead to the
 * question. Tests that loop over cases call TearDown and SetUp themselves, so each case starts
 * from a new state, prompter and window.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "LecturaCodigo.h"
#include "SalesFixture.h"
#include "ScriptedPrompter.h"
#include "core/CodePage1252.h"
#include "core/Formats.h"
#include "core/Sql.h"
#include "counter/Form_Venta_TD.h"
#include "session/AppState.h"
#include "session/Cifrado.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Every expected printout puts E after each line. A change to the line ending the ticket printer
// receives therefore shows up in every print check.
const QByteArray E("\x1B\x19\r\n");

class VentanaVenta : public DiaDeVenta {
 public:
  // Each of the three prompter queues and terminado is cleared here, because the looping tests
  // call SetUp again on the same fixture object and leftovers from the previous case would
  // otherwise be counted.
  void SetUp() override {
    DiaDeVenta::SetUp();
    // If the base fixture already failed fatally, no state is built on top of it.
    if (HasFatalFailure()) return;
    prompter.cajas.clear();
    prompter.respuestas.clear();
    prompter.entradas.clear();
    terminado = 0;
    Instalacion inst;
    inst.central = Central();
    inst.puertos.insert(QStringLiteral("COM3:"), dir.filePath(QStringLiteral("com3.txt")));
    // COM9: points under a folder that does not exist, so any print sent to it fails;
    // PrintFailureAfterTheSale relies on this.
    inst.puertos.insert(QStringLiteral("COM9:"), dir.filePath(QStringLiteral("no/existe/com9.txt")));
    estado = std::make_unique<AppState>(inst, prompter, reloj);
    estado->sesion = sesion;
    estado->impresion = {QStringLiteral("COM3:"), 1, 0, 8};
    // The program-ending hook only counts calls, so a suspended clerk raises terminado instead of
    // ending the test run.
    estado->terminarPrograma = [this] { ++terminado; };
  }
  // The window is built from *estado, so it is destroyed before the state it was given.
  void TearDown() override {
    form.reset();
    estado.reset();
    DiaDeVenta::TearDown();
  }

  // The session is assigned again here because some tests change sesion fields after SetUp. The
  // wait for an active window makes key clicks and hasFocus checks reach this window.
  Form_Venta_TD& Abrir() {
    estado->sesion = sesion;
    form = std::make_unique<Form_Venta_TD>(*estado);
    form->show();
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    return *form;
  }
  // W looks a child up by object name. A missing name fails the test with that name and returns
  // null.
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
  // An empty array means nothing was printed, because the file is only created when a ticket goes
  // to COM3:.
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
    // The last Enter goes to whichever widget has focus. After the horse's Enter that is the
    // process button, as the sale test checks.
    Enter(QApplication::focusWidget());
  }

  QTemporaryDir dir;
  ScriptedPrompter prompter;
  std::unique_ptr<AppState> estado;
  std::unique_ptr<Form_Venta_TD> form;
  // terminado counts calls to the state's terminarPrograma hook.
  int terminado = 0;
};

}  // namespace

// A freshly opened window sits on race 1, the first game and the first currency, with the amount
// box focused.
TEST_F(VentanaVenta, OpensOnTheRaceOnSaleWithBannerAndCurrencies) {
  Abrir();
  EXPECT_EQ(W<QLineEdit>("Text_datos_V1_0")->text(), QStringLiteral("1"));
  EXPECT_EQ(W<QLabel>("Label_Barner")->text(), QStringLiteral("CENTRO HÍPICO    CENTRO G1  "));
  EXPECT_EQ(W<QLabel>("Label_Moneda_0")->text(), QStringLiteral("BS"));
  EXPECT_EQ(W<QLabel>("Label_Moneda_1")->text(), QStringLiteral("$"));
  EXPECT_EQ(W<QLabel>("Label_administrador")->text(), QStringLiteral("Admin: 0414-0000001"));
  EXPECT_EQ(W<QLabel>("Label_tecnico")->text(), QStringLiteral("Técnico: 0414-0000002"));
  EXPECT_EQ(W<QLabel>("Label1_0")->text(), QStringLiteral("VENTA TABLA DINAMICA"));
  EXPECT_EQ(form->juego_activo(), 1);
  EXPECT_EQ(estado->moneda_activa, 1);
  EXPECT_EQ(form->etiqueta_moneda(), QStringLiteral("BS"));
  EXPECT_TRUE(W("Text_Monto")->hasFocus());
}

// Each case is one game button and one currency label. The amounts are the tables times the
// horse's value from the fixture's race: for example, 3 tables on a horse valued 8 gives 24 $.
TEST_F(VentanaVenta, EachGameAndCurrencySoldWithTheClerksKeysIsStoredPrintedAndCleared) {
  const struct {
    const char* juegoBoton;
    const char* monedaEtiqueta;
    int juego, moneda;
    const char* tablas;
    const char* caballo;
    double monto;
    const char* titulo;
    const char* digito;
  } casos[] = {
      {"Command3", "Label_Moneda_0", 1, 1, "2", "3", 60, "VENTA DINAMICAS", "4"},
      {"Command3", "Label_Moneda_1", 1, 2, "4", "5", 20, "VENTA DINAMICAS", "4"},
      {"Command6", "Label_Moneda_0", 2, 1, "1", "2", 40, "VENTA TABLA FIJA", "2"},
      {"Command6", "Label_Moneda_1", 2, 2, "3", "4", 24, "VENTA TABLA FIJA", "2"},
  };
  for (const auto& c : casos) {
    // The trace shows the game times 10 plus the currency; game 2 in the second currency reads 22.
    SCOPED_TRACE(c.juego * 10 + c.moneda);
    // Starting over gives each case an empty prompter, a new state and a new window.
    TearDown();
    SetUp();
    Abrir();
    Clic(W(c.juegoBoton));
    Clic(W(c.monedaEtiqueta));
    ASSERT_EQ(form->juego_activo(), c.juego);
    ASSERT_EQ(estado->moneda_activa, c.moneda);
    // The answer must be queued before the keys, because the confirmation is asked inside the last
    // Enter.
    prompter.respuestas << Respuesta::Si;

    // The clerk's keys: tables, Enter, horse, Enter to the button, Enter on it.
    QTest::keyClicks(W<QLineEdit>("Text_Monto"), QString::fromLatin1(c.tablas));
    Enter(W("Text_Monto"));
    EXPECT_TRUE(W("Text_datos_V1_1")->hasFocus());
    QTest::keyClicks(W<QLineEdit>("Text_datos_V1_1"), QString::fromLatin1(c.caballo));
    Enter(W("Text_datos_V1_1"));
    EXPECT_TRUE(W("boton_procesar")->hasFocus());
    Enter(W("boton_procesar"));

    // On failure the message lists every box text, joined by |.
    ASSERT_EQ(prompter.cajas.size(), 1) << prompter.Textos().join(u'|').toStdString();
    EXPECT_EQ(prompter.cajas[0].titulo, QStringLiteral("¿Los datos están Correctos?"));
    const QVariantMap f = FilaVendida(0, QString::fromLatin1(c.caballo).toInt(), c.monto,
                                      QString::fromLatin1(c.tablas).toInt(), c.juego, c.moneda);
    // An empty map means no stored sale matched the case's values.
    ASSERT_FALSE(f.isEmpty());
    const QString codigo = f["nu_boleto"].toString();
    // The ticket code starts with a digit that depends on the game ("4" for game 1, "2" for game
    // 2, and "3" for Los Puestos further down), followed by 0107.
    EXPECT_TRUE(codigo.startsWith(QString::fromLatin1(c.digito) + QStringLiteral("0107")));
    const QString monto = QString::number(f["monto"].toDouble());

    // The header sits between two 40-asterisk rules with the title indented 12 spaces. The cost is
    // formatted with FormatoMoneda and converted by ACp1252, because the printer file holds code
    // page 1252 bytes rather than UTF-8.
    EXPECT_EQ(Impreso(), QByteArray(40, '*') + E + QByteArray(12, ' ') + c.titulo + E + QByteArray(40, '*') + E +
                             " HIPICA VELMORA C.A." + E + " J-12345678-9" + E + "CH CENTRO G1" + E +
                             "TAQUILLA ANA PEREZ" + E + "F: 07-01-2027H: 14:35:10" + E + "BOLETO: " + codigo.toLatin1() +
                             E + "CARRERA: 1" + E + "CABALLO: (" + c.caballo + ") CABALLO " + c.caballo + E +
                             "N\xBA DE TABLAS: " + c.tablas + E + "COSTO DEL BOLETO: " +
                             ACp1252(FormatoMoneda(c.monto, c.moneda == 1 ? "BS" : "$")) + E + E + E +
                             "\x1B" "d\x01\r\n");
    // After a sale both entry boxes are empty, the race stays at 1 and focus returns to the
    // amount, ready for the next play.
    EXPECT_TRUE(W<QLineEdit>("Text_Monto")->text().isEmpty());
    EXPECT_TRUE(W<QLineEdit>("Text_datos_V1_1")->text().isEmpty());
    EXPECT_EQ(W<QLineEdit>("Text_datos_V1_0")->text(), QStringLiteral("1"));
    EXPECT_TRUE(W("Text_Monto")->hasFocus());
    // The screen says what was sold, and the window's day counts it.
    const QString etiqueta = c.moneda == 1 ? QStringLiteral("BS") : QStringLiteral("$");
    // Only exactly one table is singular: "1" becomes "1 TABLA", while "2" becomes "2 TABLAS".
    const QString tablas = QString::fromLatin1(c.tablas) + (QByteArray(c.tablas) == "1" ? " TABLA" : " TABLAS");
    EXPECT_EQ(W<QLabel>("Label_Resultado")->text(), QStringLiteral("VENDIDO ") + codigo + QStringLiteral(" — ") + tablas +
                                                        QStringLiteral(" CAB ") + c.caballo + QStringLiteral(" — ") +
                                                        FormatoMoneda(c.monto, etiqueta));
    // The day line counts the tickets this window sold, here one, with their total in the sold
    // currency.
    EXPECT_EQ(W<QLabel>("Label_DiaVentana")->text(),
              QStringLiteral("HOY: 1 BOLETO — ") + FormatoMoneda(c.monto, etiqueta));
    // The window stays on the same game and currency for the next play.
    EXPECT_EQ(form->juego_activo(), c.juego);
    EXPECT_EQ(estado->moneda_activa, c.moneda);
  }
}

// F2 and F3 pick the game and F5 and F6 pick the currency. F7, F8, F9 and F11 each show a frame.
// The selected currency label is marked by #ffff00 in its style sheet.
TEST_F(VentanaVenta, FunctionKeysChooseGameAndCurrencyAndOpenEveryFrame) {
  Abrir();
  // The currency in use is lit before any click.
  EXPECT_TRUE(W<QLabel>("Label_Moneda_0")->styleSheet().contains(QStringLiteral("#ffff00")));
  EXPECT_FALSE(W<QLabel>("Label_Moneda_1")->styleSheet().contains(QStringLiteral("#ffff00")));
  QWidget* caja = W("Text_Monto");
  QTest::keyClick(caja, Qt::Key_F6);
  EXPECT_EQ(estado->moneda_activa, 2);
  EXPECT_TRUE(W<QLabel>("Label_Moneda_1")->styleSheet().contains(QStringLiteral("#ffff00")));
  QTest::keyClick(caja, Qt::Key_F5);
  EXPECT_EQ(estado->moneda_activa, 1);
  EXPECT_EQ(form->etiqueta_moneda(), QStringLiteral("BS"));
  QTest::keyClick(caja, Qt::Key_F3);
  EXPECT_EQ(form->juego_activo(), 2);
  QTest::keyClick(W("Text_Monto"), Qt::Key_F2);
  EXPECT_EQ(form->juego_activo(), 1);

  // Each key is shown beside its button and in its tooltip.
  EXPECT_EQ(W<QLabel>("Tecla_boton_cobrar")->text(), QStringLiteral("F7"));
  EXPECT_EQ(W("boton_cobrar")->toolTip(), QStringLiteral("COBRAR UN BOLETO (F7)"));
  EXPECT_EQ(W<QLabel>("Tecla_Moneda_1")->text(), QStringLiteral("F6"));

  const struct {
    Qt::Key tecla;
    const char* frame;
    const char* cerrar;
  } frames[] = {{Qt::Key_F7, "Frame_CobroBoleto", "Bto_SalirFCB"},
                {Qt::Key_F8, "Frame_CuadreFinal", nullptr},
                {Qt::Key_F9, "Frame5", nullptr},
                {Qt::Key_F11, "Frame_Valores", nullptr}};
  for (const auto& f : frames) {
    SCOPED_TRACE(f.frame);
    // Opening a frame can move focus or leave none, so the key goes to the form when no widget has
    // focus.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.get(), f.tecla);
    EXPECT_TRUE(W(f.frame)->isVisible());
    // Only the cobro frame has a close button here; the other frames are left open while the next
    // key is sent.
    if (f.cerrar) Clic(W(f.cerrar));
  }
}

// With min_vbs at 50, one table in BS is too little. The refused amount is selected, so typing "2"
// replaces it instead of making "12".
TEST_F(VentanaVenta, ARefusedAmountIsSelectedSoThatTypingReplacesIt) {
  Sql(QStringLiteral("UPDATE configuracion SET min_vbs = 50"));
  Abrir();
  Jugar(QStringLiteral("1"), QStringLiteral("3"));
  ASSERT_EQ(prompter.cajas.size(), 1);
  EXPECT_EQ(prompter.cajas[0].texto, QStringLiteral("EL MONTO ES MENOR AL PERMITIDO EN BS"));
  EXPECT_TRUE(W("Text_Monto")->hasFocus());
  QTest::keyClicks(W("Text_Monto"), QStringLiteral("2"));
  EXPECT_EQ(W<QLineEdit>("Text_Monto")->text(), QStringLiteral("2"));

  // A horse above cab_max is selected too.
  prompter.Limpiar();
  // The text is set directly and focus moved by hand, because after the refusal focus was on the
  // amount box.
  W<QLineEdit>("Text_datos_V1_1")->setText(QStringLiteral("15"));
  W("Text_datos_V1_1")->setFocus();
  Enter(W("Text_datos_V1_1"));
  ASSERT_EQ(prompter.cajas.size(), 1);
  EXPECT_EQ(W<QLineEdit>("Text_datos_V1_1")->selectedText(), QStringLiteral("15"));
}

// The confirmation text uses \r as its line breaks and names the currency label of the game in
// use, here $ for the fixed table.
TEST_F(VentanaVenta, ConfirmationNamesTheSecondCurrency) {
  Abrir();
  Clic(W("Command6"));
  EXPECT_EQ(W<QLabel>("Label1_0")->text(), QStringLiteral("VENTA TABLA FIJA"));
  EXPECT_TRUE(W<QPushButton>("Command6")->styleSheet().contains(QStringLiteral("#ffff00")));
  EXPECT_TRUE(W<QPushButton>("Command3")->styleSheet().contains(QStringLiteral("#c0c0c0")));
  Clic(W("Label_Moneda_1"));
  EXPECT_TRUE(W<QLabel>("Label_Moneda_1")->styleSheet().contains(QStringLiteral("#ffff00")));
  EXPECT_EQ(form->etiqueta_moneda(), QStringLiteral("$"));
  prompter.respuestas << Respuesta::Si;
  Jugar(QStringLiteral("3"), QStringLiteral("4"));
  ASSERT_EQ(prompter.cajas.size(), 1);
  EXPECT_EQ(prompter.cajas[0].texto,
            QStringLiteral(".\r\r\rEL VALOR DEL CABALLO ACTUAL ES DE : 8     \r\r\r    3  TABLAS  AL CAB: 4    POR: 24 $\r\r."));
}

// Answering No stores nothing and empties the amount box.
TEST_F(VentanaVenta, NoAtTheQuestionDropsThePlayAndRefusalsKeepTheText) {
  Abrir();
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
  // An empty horse box ignores Enter without a box, and Backspace in it moves back to the amount.
  W<QLineEdit>("Text_datos_V1_1")->clear();
  Enter(W("Text_datos_V1_1"));
  EXPECT_TRUE(prompter.cajas.isEmpty());
  EXPECT_TRUE(W("Text_datos_V1_1")->hasFocus());
  QTest::keyClick(W("Text_datos_V1_1"), Qt::Key_Backspace);
  EXPECT_TRUE(W("Text_Monto")->hasFocus());

  // A refusal from the sale selects the box it names.
  Sql(QStringLiteral("UPDATE carreras SET retirado = 1 WHERE nu_caballo = 5"));
  Jugar(QStringLiteral("1"), QStringLiteral("5"));
  ASSERT_EQ(prompter.cajas.size(), 1);
  EXPECT_EQ(prompter.cajas[0].texto, QStringLiteral("EL CABALLO ESTA RETIRADO"));
  EXPECT_EQ(prompter.cajas[0].titulo, QStringLiteral("VERIFIQUE E INTENTE DE NUEVO"));
  EXPECT_TRUE(W("Text_datos_V1_1")->hasFocus());
  EXPECT_EQ(W<QLineEdit>("Text_datos_V1_1")->selectedText(), QStringLiteral("5"));
  EXPECT_EQ(W<QLineEdit>("Text_Monto")->text(), QStringLiteral("1"));
}

// Typed keys and pasted text are both filtered down to digits: "a-1.b,2'" keeps only "12".
TEST_F(VentanaVenta, LettersSignsAndPastedTextNeverReachTheBoxes) {
  Abrir();
  QTest::keyClicks(W<QLineEdit>("Text_Monto"), QStringLiteral("a-1.b,2'"));
  EXPECT_EQ(W<QLineEdit>("Text_Monto")->text(), QStringLiteral("12"));
  auto* caballo = W<QLineEdit>("Text_datos_V1_1");
  caballo->setText(QStringLiteral("4';DROP1"));
  // setText alone does not emit textEdited, so the test emits it to stand in for a paste by the
  // clerk.
  emit caballo->textEdited(caballo->text());
  EXPECT_EQ(caballo->text(), QStringLiteral("41"));
}

// With both games off for the group, the load shows one permission box, leaves game 2 active and
// hides both game buttons.
TEST_F(VentanaVenta, GroupWithoutTablaDinamicaNorTablaFijaIsToldAtLoad) {
  sesion.mostrar_td = 0;
  sesion.mostrar_tf = 0;
  Abrir();
  ASSERT_EQ(prompter.cajas.size(), 1);
  EXPECT_EQ(prompter.cajas[0].texto, QStringLiteral(" No tiene permiso para este juego"));
  EXPECT_EQ(prompter.cajas[0].titulo, QStringLiteral("Llamar administracion si desea activarlo"));
  EXPECT_EQ(form->juego_activo(), 2);
  EXPECT_EQ(W<QLabel>("Label1_0")->text(), QStringLiteral("VENTA TABLA DINAMICA"));
  EXPECT_FALSE(W("Command3")->isVisible());
  EXPECT_FALSE(W("Command6")->isVisible());
}

// Turning off dolar_activado hides the second currency, and turning off multimoneda hides the
// whole currency frame.
TEST_F(VentanaVenta, SingleCurrencyOffersOnlyTheFirstLabel) {
  Sql(QStringLiteral("UPDATE configuracion SET dolar_activado = 0"));
  Abrir();
  EXPECT_TRUE(W("Label_Moneda_0")->isVisible());
  EXPECT_FALSE(W("Label_Moneda_1")->isVisible());
  Sql(QStringLiteral("UPDATE configuracion SET multimoneda = 0"));
  // The old window is destroyed before the new one is built, so only one window reads the changed
  // configuration.
  form.reset();
  Abrir();
  EXPECT_FALSE(W("Frame_Moneda")->isVisible());
}

// Restarting a timer with 1 ms and waiting 30 ms forces one tick. Timer_Activo is idle at first
// and only runs once Timer1 has seen the race closed.
TEST_F(VentanaVenta, ClosedRaceShowsCerradoAndASuspendedClerkIsThrownOut) {
  Abrir();
  auto* timer1 = W<QTimer>("Timer1");
  auto* activo = W<QTimer>("Timer_Activo");
  EXPECT_FALSE(activo->isActive());
  Sql(QStringLiteral("UPDATE configuracion SET modificar = 0, mensajetf = 'CARRERA 1 CERRADA'"));
  timer1->start(1);
  QTest::qWait(30);
  EXPECT_EQ(W<QLabel>("Label_estado")->text(), QStringLiteral("CERRADO"));
  EXPECT_TRUE(W<QLineEdit>("Text_datos_V1_0")->text().isEmpty());
  EXPECT_TRUE(W<QLabel>("Label_Mensaje")->isVisible());
  EXPECT_EQ(W<QLabel>("Label_Mensaje")->text(), QStringLiteral("CARRERA 1 CERRADA"));
  ASSERT_TRUE(activo->isActive());

  // A tick against an active account ends nothing. After the status is set to 'Baja', one tick
  // calls the hook once and shows the suspension box.
  activo->start(1);
  QTest::qWait(30);
  EXPECT_EQ(terminado, 0);  // an active account stays
  Sql(QStringLiteral("UPDATE usuarios SET estatus = 'Baja' WHERE usuario = 'taq1'"));
  activo->start(1);
  QTest::qWait(30);
  EXPECT_EQ(terminado, 1);
  ASSERT_FALSE(prompter.cajas.isEmpty());
  EXPECT_EQ(prompter.cajas.last().texto, QStringLiteral("Su Sistema se encuentra Suspendido, Comuniquese con el Administrador"));
  EXPECT_EQ(prompter.cajas.last().titulo, QStringLiteral("Control Manager"));
}

// The sale is stored before printing, so a failed print on COM9: adds a second box that names the
// code as sold.
TEST_F(VentanaVenta, PrintFailureAfterTheSaleSaysTheTicketWasSold) {
  estado->impresion.puerto = QStringLiteral("COM9:");
  Abrir();
  prompter.respuestas << Respuesta::Si;
  Jugar(QStringLiteral("1"), QStringLiteral("2"));
  const QString codigo = ValorUnico(Db(), QStringLiteral("SELECT nu_boleto FROM ma_principal")).toString();
  ASSERT_FALSE(codigo.isEmpty());
  ASSERT_EQ(prompter.cajas.size(), 2);
  EXPECT_TRUE(prompter.cajas[1].texto.startsWith(QStringLiteral("EL BOLETO %1 FUE VENDIDO").arg(codigo)));
  EXPECT_EQ(prompter.cajas[1].titulo, QStringLiteral("IMPRESION DEL BOLETO"));
}

// With impresion at 0 the sale is stored but no printer file appears. boton_salir emits cerrado
// once and hides the window.
TEST_F(VentanaVenta, NothingPrintedWhenPrintingIsOffAndClosingTellsTheMainWindow) {
  estado->impresion.impresion = 0;
  Abrir();
  prompter.respuestas << Respuesta::Si;
  Jugar(QStringLiteral("1"), QStringLiteral("2"));
  EXPECT_EQ(ValorUnico(Db(), QStringLiteral("SELECT COUNT(*) FROM ma_principal WHERE nu_boleto <> ''")).toInt(), 1);
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("com3.txt"))));
  int cerrado = 0;
  QObject::connect(form.get(), &Form_Venta_TD::cerrado, [&] { ++cerrado; });
  Clic(W("boton_salir"));
  EXPECT_EQ(cerrado, 1);
  EXPECT_FALSE(form->isVisible());
}

// Dropping ma_principal makes the sale's statement fail. The connection message is shown and focus
// stays on the horse box.
TEST_F(VentanaVenta, DatabaseFailureDuringASaleGivesTheConnectionMessage) {
  Abrir();
  Sql(QStringLiteral("DROP TABLE ma_principal"));
  Jugar(QStringLiteral("1"), QStringLiteral("2"));
  ASSERT_FALSE(prompter.cajas.isEmpty());
  EXPECT_EQ(prompter.cajas.last().texto, QStringLiteral("VERIFIQUE LA INFORMACION E INTENTE NUEVAMENTE "));
  EXPECT_EQ(prompter.cajas.last().titulo, QStringLiteral("VERIFICACION DE LA CONEXION"));
  EXPECT_TRUE(W("Text_datos_V1_1")->hasFocus());
}

// The account is suspended before the sale. A tick fired during the confirmation box does not end
// the program; the check waits until the sale is stored and the next tick after it.
TEST_F(VentanaVenta, TimerTicksWaitWhileASaleAsksItsQuestion) {
  Abrir();
  Sql(QStringLiteral("UPDATE usuarios SET estatus = 'Baja' WHERE usuario = 'taq1'"));
  auto* activo = W<QTimer>("Timer_Activo");
  int terminadoDuranteLaPregunta = -1;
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
  QTest::qWait(30);
  EXPECT_EQ(terminado, 1);
}

// A WINDOWS2: port with a print folder sends the ticket to one PDF. pdftotext reads its lines,
// BOLETO must come before CABALLO, and the rendered page's Code128 barcode must decode to the
// stored code.
TEST_F(VentanaVenta, PageTicketGoesToAPdfWhoseBarcodeAScannerReads) {
  estado->instalacion.carpetaImpresion = dir.filePath(QStringLiteral("pdf"));
  QDir().mkpath(estado->instalacion.carpetaImpresion);
  estado->impresion = {QStringLiteral("WINDOWS2:"), 1, 1, 9};
  Abrir();
  prompter.respuestas << Respuesta::Si;
  Jugar(QStringLiteral("2"), QStringLiteral("3"));
  ASSERT_EQ(prompter.cajas.size(), 1) << prompter.Textos().join(u'|').toStdString();
  const QString codigo = ValorUnico(Db(), QStringLiteral("SELECT nu_boleto FROM ma_principal")).toString();
  const QStringList pdfs = QDir(estado->instalacion.carpetaImpresion).entryList({QStringLiteral("*.pdf")});
  ASSERT_EQ(pdfs.size(), 1);
  const QString pdf = QDir(estado->instalacion.carpetaImpresion).filePath(pdfs[0]);

  const QString texto = QString::fromUtf8(test::EjecutarHerramienta(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
  for (const QString& linea : {QStringLiteral("VENTA DINAMICAS"), QStringLiteral("TAQUILLA: ANA PEREZ"),
                               QStringLiteral("BOLETO: ") + codigo, QStringLiteral("Nº DE TABLAS: 2"),
                               QStringLiteral("CABALLO: (3) CABALLO 3")})
    EXPECT_TRUE(texto.contains(linea)) << linea.toStdString() << "\n" << texto.toStdString();
  EXPECT_LT(texto.indexOf(QStringLiteral("BOLETO: ")), texto.indexOf(QStringLiteral("CABALLO: (3)")));

  const QString png = dir.filePath(QStringLiteral("boleto"));
  const QImage imagen = test::PaginaDePdf(pdf, png);
  ASSERT_FALSE(imagen.isNull());
  EXPECT_EQ(test::LeerCodigo(imagen, ZXing::BarcodeFormat::Code128), codigo);
}

// Command2 selects game 3, Los Puestos, which is enabled by venta_pt. There the second box is
// labelled MONTO and boton_procesarPT replaces boton_procesar. The first currency stores puesto
// (0.25) and the second stores puesto2 (-3).
TEST_F(VentanaVenta, LosPuestosSoldInEachCurrencyWithTheClerksKeys) {
  const struct {
    const char* monedaEtiqueta;
    int moneda;
    const char* monto;
    double puesto;
    const char* corto;
    const char* pregunta;
  } casos[] = {
      {"Label_Moneda_0", 1, "250", 0.25, "10a2,5", "    10a2,5  10 A  2   AL CAB: 3    POR: 250  BS"},
      {"Label_Moneda_1", 2, "15", -3, "3N", "    3  NINI  AL CAB: 3    POR: 15  $"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.moneda);
    TearDown();
    SetUp();
    Sql(QStringLiteral("UPDATE configuracion SET venta_pt = 1, cupo_pt = 10000, opcioncupopt = 0"));
    Sql(QStringLiteral("UPDATE carreras SET puesto = '0,25', puesto2 = '-3' WHERE nu_caballo = 3"));
    Abrir();
    Clic(W("Command2"));
    Clic(W(c.monedaEtiqueta));
    // The game switch is checked first so that the keys below go through the Los Puestos path.
    ASSERT_EQ(form->juego_activo(), 3);
    EXPECT_EQ(W<QLabel>("Label3_0")->text(), QStringLiteral("MONTO"));
    EXPECT_TRUE(W("boton_procesarPT")->isVisible());
    EXPECT_FALSE(W("boton_procesar")->isVisible());
    prompter.respuestas << Respuesta::Si;

    QTest::keyClicks(W<QLineEdit>("Text_Monto"), QString::fromLatin1(c.monto));
    Enter(W("Text_Monto"));
    QTest::keyClicks(W<QLineEdit>("Text_datos_V1_1"), QStringLiteral("3"));
    Enter(W("Text_datos_V1_1"));
    EXPECT_TRUE(W("boton_procesarPT")->hasFocus());
    Enter(W("boton_procesarPT"));

    ASSERT_EQ(prompter.cajas.size(), 1) << prompter.Textos().join(u'|').toStdString();
    EXPECT_EQ(prompter.cajas[0].texto, QString::fromUtf8(c.pregunta));
    const auto filas = Filas(Db(), QStringLiteral("SELECT * FROM ma_principal"));
    ASSERT_EQ(filas.size(), 1);
    const QVariantMap& f = filas[0];
    const QString codigo = f["nu_boleto"].toString();
    // The code is "30107" followed by the row's numero.
    EXPECT_EQ(codigo, QStringLiteral("30107") + f["numero"].toString());
    EXPECT_DOUBLE_EQ(f["puesto"].toDouble(), c.puesto);
    EXPECT_EQ(f["tablas"].toInt(), 0);
    EXPECT_EQ(f["id_juego"].toInt(), 3);
    EXPECT_EQ(f["id_moneda"].toInt(), c.moneda);
    const QString monto = QString::number(f["monto"].toDouble());
    EXPECT_EQ(monto, QString::fromLatin1(c.monto));
    // Each llave is Cifrar with the code as its first argument and a text ending in G1 plus the
    // code: the game 3, the amount, or 1 in front.
    EXPECT_EQ(f["llave1"].toString(), Cifrar(codigo, QStringLiteral("3G1") + codigo));
    EXPECT_EQ(f["llave2"].toString(), Cifrar(codigo, monto + QStringLiteral("G1") + codigo));
    EXPECT_EQ(f["llave3"].toString(), Cifrar(codigo, QStringLiteral("1G1") + codigo));

    // Los Puestos tickets use 34-dash rules instead of asterisks and end with one more control
    // line than the table tickets.
    const QByteArray g(34, '-');
    EXPECT_EQ(Impreso(), g + E + "    Los Puestos" + E + g + E + " HIPICA VELMORA C.A." + E + " J-12345678-9" + E +
                             "CH CENTRO G1" + E + "TAQUILLA: taq1" + E + "F: 07-01-2027H: 14:35:10" + E + "BOLETO: " +
                             codigo.toLatin1() + E + "CAR: 1CAB: 3" + E + "CABALLO: (3) CABALLO 3" + E + "PUESTO: " + c.corto +
                             E + "COSTO DEL BOLETO: " +
                             ACp1252(FormatoMoneda(monto.toDouble(), c.moneda == 1 ? "BS" : "$")) + E + E + E +
                             "\x1B" "d\x01\r\n" "\x1B" "m\r\n");
    EXPECT_TRUE(W<QLineEdit>("Text_Monto")->text().isEmpty());
    EXPECT_TRUE(W<QLineEdit>("Text_datos_V1_1")->text().isEmpty());
    EXPECT_TRUE(W("Text_Monto")->hasFocus());
    EXPECT_EQ(form->juego_activo(), 3);
    const QString etiqueta = c.moneda == 1 ? QStringLiteral("BS") : QStringLiteral("$");
    EXPECT_EQ(W<QLabel>("Label_Resultado")->text(), QStringLiteral("VENDIDO ") + codigo + QStringLiteral(" — PUESTO ") +
                                                        c.corto + QStringLiteral(" CAB 3 — ") +
                                                        FormatoMoneda(monto.toDouble(), etiqueta));
  }
}

// In Los Puestos, No empties both the amount and the horse and leaves focus on the horse box.
TEST_F(VentanaVenta, LosPuestosNoEmptiesHorseAndAmountAndFailuresSayHuboUnError) {
  Sql(QStringLiteral("UPDATE configuracion SET venta_pt = 1, cupo_pt = 10000, opcioncupopt = 0"));
  Abrir();
  Clic(W("Command2"));
  prompter.respuestas << Respuesta::No;
  Jugar(QStringLiteral("100"), QStringLiteral("2"));
  ASSERT_EQ(prompter.cajas.size(), 1);
  EXPECT_EQ(ValorUnico(Db(), QStringLiteral("SELECT COUNT(*) FROM ma_principal")).toInt(), 0);
  EXPECT_TRUE(W<QLineEdit>("Text_Monto")->text().isEmpty());
  EXPECT_TRUE(W<QLineEdit>("Text_datos_V1_1")->text().isEmpty());
  EXPECT_TRUE(W("Text_datos_V1_1")->hasFocus());

  // A race that is not on sale selects the race box.
  prompter.Limpiar();
  // Race 2 is not on sale, so the refusal selects the race box instead of the horse.
  W<QLineEdit>("Text_datos_V1_0")->setText(QStringLiteral("2"));
  W<QLineEdit>("Text_Monto")->setText(QStringLiteral("100"));
  W<QLineEdit>("Text_datos_V1_1")->setText(QStringLiteral("2"));
  Clic(W("boton_procesarPT"));
  ASSERT_EQ(prompter.cajas.size(), 1);
  EXPECT_EQ(prompter.cajas[0].texto, QStringLiteral("EL NUMERO DE CARRERA NO ESTA PERMITIDO PARA LA VENTA"));
  EXPECT_TRUE(W("Text_datos_V1_0")->hasFocus());

  // A failing statement ends the play with the game's own message.
  prompter.Limpiar();
  W<QLineEdit>("Text_datos_V1_0")->setText(QStringLiteral("1"));
  // The $ case above stored puesto2's value, so in the second currency, dropping that column makes
  // the game's statement fail with its own message.
  Sql(QStringLiteral("ALTER TABLE carreras DROP COLUMN puesto2"));
  Clic(W("Label_Moneda_1"));
  Clic(W("boton_procesarPT"));
  ASSERT_FALSE(prompter.cajas.isEmpty());
  EXPECT_EQ(prompter.cajas.last().texto, QStringLiteral("HUBO UN ERROR INTENTE NUEVAMENTE "));
  EXPECT_EQ(prompter.cajas.last().titulo, QStringLiteral("VERIFIQUE LA INFORMACION"));
}
