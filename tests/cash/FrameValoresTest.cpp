/*
 * Exercises the customer values panel inside Form_Venta_TD. It covers opening the panel with
 * boton_pantallacliente, the 5-second timer that refreshes it from the races table, and how each
 * refresh follows the window's game and currency. The fixture opens the sales form for a clerk
 * allowed all three games on the race day of DiaDePanel. Tests then change the races table,
 * shorten the timer with Acelerar and poll with Esperar until the panel shows the new value.
 * Closing the panel, or choosing a game, stops the timer.
 */
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "PanelFixture.h"
#include "core/Formats.h"
#include "ScriptedPrompter.h"
#include "cash/ValuesPanel.h"
#include "core/Centering.h"
#include "core/Codes.h"
#include "core/Reloj.h"
#include "counter/Form_Venta_TD.h"
#include "session/AppState.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// The ticket window of a clerk who may sell every game, opened offscreen on the race day.
class PanelEnVentana : public DiaDePanel {
 public:
  void SetUp() override {
    DiaDePanel::SetUp();
    if (HasFatalFailure()) return;
    Monedas();
    Instalacion inst;
    inst.central = Central();
    estado = std::make_unique<AppState>(inst, prompter, reloj);
    estado->sesion.usuario = QStringLiteral("taq1");
    estado->sesion.grupo = QStringLiteral("G1");
    // All three games are allowed, so Command2 and Command6 can switch to Los Puestos and Tabla
    // Fija.
    estado->sesion.mostrar_td = estado->sesion.mostrar_tf = estado->sesion.mostrar_pt = 1;
    form = std::make_unique<Form_Venta_TD>(*estado);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }
  void TearDown() override {
    // The form, which holds the panel and timer, goes before the state it was built from.
    form.reset();
    estado.reset();
    DiaDePanel::TearDown();
  }

  template <typename T = QWidget>
  T* W(const QString& nombre) {
    T* w = form->findChild<T*>(nombre);
    EXPECT_NE(w, nullptr) << nombre.toStdString();
    return w;
  }
  QString Texto(const QString& nombre) { return W<QLineEdit>(nombre)->text(); }
  QString Valor(int i) { return Texto(QStringLiteral("Text_Valor_%1").arg(i)); }
  QString Caballo(int i) { return Texto(QStringLiteral("Text_Caballo_%1").arg(i)); }
  void Clic(const QString& nombre) { QTest::mouseClick(W(nombre), Qt::LeftButton); }
  // The refresh timer is a named child of the form, found like any widget.
  QTimer* Timer() { return W<QTimer>(QStringLiteral("Timer_Dinamicas")); }
  // The next refreshes come at once.
  void Acelerar() { Timer()->setInterval(1); }
  // Polls the condition every 5 ms while events and timers run, and returns false once ms
  // milliseconds pass without it holding.
  static bool Esperar(const std::function<bool()>& listo, int ms = 3000) {
    QElapsedTimer t;
    t.start();
    while (!listo()) {
      if (t.elapsed() > ms) return false;
      QTest::qWait(5);
    }
    return true;
  }

  ScriptedPrompter prompter;
  RelojFijo reloj{QDateTime(kDia, QTime(14, 0))};
  std::unique_ptr<AppState> estado;
  std::unique_ptr<Form_Venta_TD> form;
};

}  // namespace

TEST_F(PanelEnVentana, PantallaClienteShowsTheValuesAndFollowsTheirChangesUntilClosed) {
  PorCaballo(QStringLiteral("valor_td"), {100, 200, 300});
  auto* panel = W<QFrame>(QStringLiteral("Frame_Valores"));
  EXPECT_FALSE(panel->isVisible());
  EXPECT_FALSE(Timer()->isActive());

  Clic(QStringLiteral("boton_pantallacliente"));
  EXPECT_TRUE(panel->isVisible());
  const int dpi = panel->logicalDpiX();
  EXPECT_EQ(panel->geometry(), QRect(TwipsAPixeles(1680, dpi), TwipsAPixeles(720, dpi), TwipsAPixeles(7815, dpi),
                                     TwipsAPixeles(5535, dpi)));
  // The label for race 1 has two spaces after the colon.
  EXPECT_EQ(W<QLabel>(QStringLiteral("Label_Carrera"))->text(), QStringLiteral("C:  1"));
  // Rows without a horse stay blank, their number too.
  EXPECT_EQ(QStringList({Texto(QStringLiteral("Text_NCaballo_2")), Texto(QStringLiteral("Text_NCaballo_3")),
                         Texto(QStringLiteral("Text_NCaballo_15"))}),
            QStringList({"3", "", ""}));
  EXPECT_EQ(QStringList({Caballo(0), Caballo(1), Caballo(2), Caballo(3)}),
            QStringList({"CABALLO 1", "CABALLO 2", "CABALLO 3", ""}));
  EXPECT_EQ(QStringList({Valor(0), Valor(1), Valor(2), Valor(3)}), QStringList({"100", "200", "300", ""}));
  EXPECT_TRUE(W(QStringLiteral("Text_Total_Dinm"))->isVisible());
  // 540 = (100 + 200 + 300) less the fixture's 10 per cent por_td.
  EXPECT_EQ(Texto(QStringLiteral("Text_Total_Dinm")), FormatoMoneda(540, QStringLiteral("BS")));
  EXPECT_TRUE(Timer()->isActive());
  // The timer runs only while the panel is open, every 5000 ms.
  EXPECT_EQ(Timer()->interval(), 5000);

  // The central office changes a value and withdraws a horse: the next refresh shows both.
  PorCaballo(QStringLiteral("valor_td"), {100, 400});
  PorCaballo(QStringLiteral("retirado"), {0, 0, 1});
  Acelerar();
  ASSERT_TRUE(Esperar([&] { return Valor(1) == QStringLiteral("400"); })) << Valor(1).toStdString();
  EXPECT_EQ(Caballo(2), kTextoRetiradoPanel);
  // 720 = (100 + 400 + 300) less 10 per cent: withdrawn horse 3 keeps its 300 in the total.
  EXPECT_EQ(Texto(QStringLiteral("Text_Total_Dinm")), FormatoMoneda(720, QStringLiteral("BS")));
  EXPECT_TRUE(prompter.cajas.isEmpty());

  // Image1 closes the panel and stops the timer.
  Clic(QStringLiteral("Image1"));
  EXPECT_FALSE(panel->isVisible());
  EXPECT_FALSE(Timer()->isActive());
}

TEST_F(PanelEnVentana, EachRefreshFollowsTheWindowsGameAndCurrency) {
  // Place codes for the first currency go in puesto and for the second in puesto2, stored as text
  // with either decimal separator.
  PorCaballo(QStringLiteral("puesto"), {"0,25", "-3", "7"});
  PorCaballo(QStringLiteral("puesto2"), {"12", "-1", "0,1"});
  Clic(QStringLiteral("Command2"));
  ASSERT_EQ(form->juego_activo(), kLosPuestos);
  Clic(QStringLiteral("boton_pantallacliente"));
  EXPECT_EQ(QStringList({Valor(0), Valor(1), Valor(2)}), QStringList({"10a2,5", "3N", "7"}));
  // Los Puestos shows no total.
  EXPECT_FALSE(W(QStringLiteral("Text_Total_Dinm"))->isVisible());

  // The clerk turns to dollars with the panel open: its next refresh reads the dollar codes.
  Clic(QStringLiteral("Label_Moneda_1"));
  Acelerar();
  ASSERT_TRUE(Esperar([&] { return Valor(0) == QStringLiteral("1P 2N"); })) << Valor(0).toStdString();
  EXPECT_EQ(QStringList({Valor(1), Valor(2)}), QStringList({"1N", "10a1"}));

  // Choosing a game closes the panel; opened again it shows that game's values and total.
  Clic(QStringLiteral("Command6"));
  EXPECT_FALSE(W(QStringLiteral("Frame_Valores"))->isVisible());
  EXPECT_FALSE(Timer()->isActive());
  Clic(QStringLiteral("boton_pantallacliente"));
  EXPECT_EQ(QStringList({Valor(0), Valor(1), Valor(2)}), QStringList({"2", "4", "6"}));
  EXPECT_TRUE(W(QStringLiteral("Text_Total_Dinm"))->isVisible());
  // 9.6 = (2 + 4 + 6) less the 20 per cent por_tablafija, labelled $ because the currency stayed
  // on dollars.
  EXPECT_EQ(Texto(QStringLiteral("Text_Total_Dinm")), FormatoMoneda(9.6, QStringLiteral("$")));
}

TEST_F(PanelEnVentana, RefreshWaitsWhileABoxOfTheWindowIsOpen) {
  Clic(QStringLiteral("boton_pantallacliente"));
  ASSERT_EQ(Valor(0), QStringLiteral("10"));
  PorCaballo(QStringLiteral("valor_td"), {55});
  QString duranteLaCaja;
  // Runs while the message box is up, inside its modal loop, where the shortened timer would fire.
  prompter.alMostrar = [&](const Caja&) {
    Acelerar();
    QTest::qWait(50);  // the box's own event loop runs the timers
    duranteLaCaja = Valor(0);
  };
  // A horse above cab_max: the window shows its message box.
  auto* caballo = W<QLineEdit>(QStringLiteral("Text_datos_V1_1"));
  caballo->setFocus();
  QTest::keyClicks(caballo, QStringLiteral("15"));
  QTest::keyClick(caballo, Qt::Key_Return);
  prompter.alMostrar = nullptr;
  ASSERT_EQ(prompter.cajas.size(), 1);
  // The value still read 10 while the box was open, so no refresh ran then; once the box closed it
  // catches up to 55.
  EXPECT_EQ(duranteLaCaja, QStringLiteral("10"));
  EXPECT_TRUE(Esperar([&] { return Valor(0) == QStringLiteral("55"); })) << Valor(0).toStdString();
}

TEST_F(PanelEnVentana, AFailedRefreshSaysNothingAndTheNextOneFillsThePanelAgain) {
  Clic(QStringLiteral("boton_pantallacliente"));
  // 54 = (10 + 20 + 30) less 10 per cent, from the fixture's default values.
  ASSERT_EQ(Texto(QStringLiteral("Text_Total_Dinm")), FormatoMoneda(54, QStringLiteral("BS")));
  // Hiding the races table makes the next refresh's read fail.
  Sql(QStringLiteral("RENAME TABLE carreras TO carreras_fuera"));
  Acelerar();
  QTest::qWait(50);
  EXPECT_TRUE(prompter.cajas.isEmpty());
  // The rows were cleared before the race could not be read; the total was not rewritten.
  EXPECT_EQ(Caballo(0), QString());
  EXPECT_EQ(Valor(0), QString());
  EXPECT_EQ(Texto(QStringLiteral("Text_Total_Dinm")), FormatoMoneda(54, QStringLiteral("BS")));
  // A failed refresh leaves the timer running, so the panel fills again without the clerk doing
  // anything.
  EXPECT_TRUE(Timer()->isActive());

  Sql(QStringLiteral("RENAME TABLE carreras_fuera TO carreras"));
  EXPECT_TRUE(Esperar([&] { return Valor(0) == QStringLiteral("10"); }));
  EXPECT_TRUE(prompter.cajas.isEmpty());
}
