/*
 * Drives the monitor page of the management form through the DiaGerencia fixture and checks what
 * its horse grid, totals, state labels and refresh timer show. MonitorTest adds readers for the
 * grid's name, amount and place columns and for the total, plus a double-click sent event by event
 * and key-by-key typing into the race box. Each test opens the form with Abrir and then changes
 * the day through Sql, Boleto or the controls. The refresh comes from actualizar_ventas, from a
 * control that refreshes on change, or from a forced timer tick, and only then are the texts read.
 * Expected figures are the sales the fixture holds for the day.
 */
#include <gtest/gtest.h>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>

#include "GerenciaFixture.h"
#include "management/RaceMonitor.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Shorter name for kTextoRetiradoMonitor, which the expected name lists hold for the third horse
// of race 2 in the game view.
const QString R = kTextoRetiradoMonitor;

class MonitorTest : public DiaGerencia {
 public:
  // Each column reader hands Columna a widget-name prefix and a row count; the default of five
  // matches the five horses of race 2.
  QStringList Nombres(int n = 5) { return Columna(QStringLiteral("Text_Caballo_"), n); }
  QStringList Montos(int n = 5) { return Columna(QStringLiteral("Text_MontoBsf_"), n); }
  QStringList Puestos(int n = 5) { return Columna(QStringLiteral("Text_puesto_"), n); }
  QString Total() { return Texto(QStringLiteral("Text_TotalBs")); }
  QTimer* Timer() { return W<QTimer>(QStringLiteral("Timer1")); }
  QString Estilo(const QString& nombre) { return W(nombre)->styleSheet(); }
  // A double-click as the mouse makes it: press, release, double-click, release.
  static void DobleClic(QWidget* w) {
    // sendEvent delivers each event synchronously to the widget's centre, so the whole sequence is
    // handled before DobleClic returns.
    const QPointF p(w->width() / 2.0, w->height() / 2.0);
    const auto evento = [&](QEvent::Type tipo, Qt::MouseButtons botones) {
      // The button that changed is always LeftButton, while the buttons still held drop to
      // NoButton on each release, as a real release reports them.
      QMouseEvent e(tipo, p, w->mapToGlobal(p), Qt::LeftButton, botones, Qt::NoModifier);
      QApplication::sendEvent(w, &e);
    };
    evento(QEvent::MouseButtonPress, Qt::LeftButton);
    evento(QEvent::MouseButtonRelease, Qt::NoButton);
    evento(QEvent::MouseButtonDblClick, Qt::LeftButton);
    evento(QEvent::MouseButtonRelease, Qt::NoButton);
  }
  // Types into the race box key by key, as the supervisor does.
  void Teclear(const QString& texto) {
    QLineEdit* e = W<QComboBox>(QStringLiteral("Combo_Carreras"))->lineEdit();
    // Selecting all and deleting first makes the typed text replace the entry, so typing "2" after
    // "3" leaves "2", not "32".
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, texto);
  }
};

}  // namespace

TEST_F(MonitorTest, TheRefreshShowsEachHorseWithWhatTheGroupSoldInTheGameCurrencyAndWindow) {
  // Each case picks a game and a window and lists the race 2 grid that should follow. Worked
  // totals: every window 130 + 50 + 30 = 210; T1 100 + 50 + 10 = 160; PUESTO 80 + 15 = 95, whose
  // place cells hold condition codes, not counts; TABLA FIJA at T2 leaves the amount cells blank
  // and the total at zero.
  struct {
    const char* que;
    QString juego, taquilla;
    QStringList montos, puestos;
    QString total, cabecera;
  } casos[] = {
      {"every window",
       "TABLA DINAMICAS",
       "TODOS",
       {"130", "50", "30", "0", "0"},
       {"3", "1", "2", "0", "0"},
       "Bs.S210,00",
       "TABLAS"},
      {"one window",
       "TABLA DINAMICAS",
       "T1",
       {"100", "50", "10", "0", "0"},
       {"2", "1", "1", "0", "0"},
       "Bs.S160,00",
       "TABLAS"},
      {"Los Puestos: the monitor's place conditions",
       "PUESTO",
       "TODOS",
       {"80", "15", "0", "0", "0"},
       {"1p2nini", "3nini", "10/5", "7", "2P Y 2Y2"},
       "Bs.S95,00",
       "PUESTO"},
      {"a game with no sales",
       "TABLA FIJA",
       "T2",
       {"", "", "", "", ""},
       {"0", "0", "0", "0", "0"},
       "Bs.S0,00",
       "TABLAS"},
  };
  Abrir();
  EXPECT_EQ(Lista(QStringLiteral("Combo_Taquilla")), QStringList({"SUP", "T1", "T2", "TODOS"}));
  EXPECT_EQ(Lista(QStringLiteral("Combo_SelJuego")), QStringList({"TABLA DINAMICAS", "TABLA FIJA", "PUESTO"}));
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    // The game is set first, so the refresh that the window choice sets off already reads it.
    Poner(QStringLiteral("Combo_SelJuego"), c.juego);
    // Choosing a window refreshes at once.
    Elegir(QStringLiteral("Combo_Taquilla"), c.taquilla);
    // The names are the same in every case: the horse list follows the race, not the game or the
    // window.
    EXPECT_EQ(Nombres(), QStringList({"CABALLO 1", "CABALLO 2", R, "CABALLO 4", "CABALLO 5"}));
    EXPECT_EQ(Montos(), c.montos);
    EXPECT_EQ(Puestos(), c.puestos);
    EXPECT_EQ(Total(), c.total);
    EXPECT_EQ(Texto(QStringLiteral("Text_Etiqueta_3")), c.cabecera);
    // mid(5) drops the five horses, leaving rows 6 to 14 of the fourteen, all nine blank.
    EXPECT_EQ(Columna(QStringLiteral("Text_Caballo_"), 14).mid(5), QStringList(9, QString()));
  }
  // The number column is filled on every row, horse or not: row index 13 reads 14.
  EXPECT_EQ(Texto(QStringLiteral("Text_NCaballo_13")), QStringLiteral("14"));
  EXPECT_TRUE(prompter.cajas.isEmpty());
}

TEST_F(MonitorTest, ACurrencyLabelChangesTheAmountsAtTheNextRefreshInThatCurrencysFormat) {
  Abrir();
  // Currency 1 is selected from the start, and its amounts are written as bolívares.
  EXPECT_TRUE(Estilo(QStringLiteral("Label_Moneda_0")).contains(QStringLiteral("#ffff00")));
  form->actualizar_ventas();
  EXPECT_EQ(Total(), QStringLiteral("Bs.S210,00"));

  Clic(QStringLiteral("Label_Moneda_1"));
  EXPECT_TRUE(Estilo(QStringLiteral("Label_Moneda_1")).contains(QStringLiteral("#ffff00")));
  EXPECT_TRUE(Estilo(QStringLiteral("Label_Moneda_0")).contains(QStringLiteral("#ffffff")));
  // A label click only moves the selection; the bolívar total stays until actualizar_ventas runs.
  EXPECT_EQ(Total(), QStringLiteral("Bs.S210,00"));
  form->actualizar_ventas();
  EXPECT_EQ(Montos(), QStringList({"7", "0", "0", "0", "0"}));
  // The dollar sale of 7 is written with "$" and a decimal point, against "Bs.S" and a decimal
  // comma for bolívares.
  EXPECT_EQ(Total(), QStringLiteral("$7.00"));

  // Los Puestos in dollars shows the dollar place codes.
  Poner(QStringLiteral("Combo_SelJuego"), QStringLiteral("PUESTO"));
  form->actualizar_ventas();
  // The same first horse shows 2p2nini under dollars and 1p2nini under bolívares, so the place
  // codes follow the currency.
  EXPECT_EQ(Puestos(1), QStringList({"2p2nini"}));
}

TEST_F(MonitorTest, TheRaceViewSumsEveryGameInOneCurrencyAndClearsRowsPastTheRace) {
  Abrir();
  form->actualizar_ventas();
  // ASSERT so the race changes below start from race 2's known game-view figures.
  ASSERT_EQ(Montos(), QStringList({"130", "50", "30", "0", "0"}));

  // Typing into Combo_Carreras refreshes the grid by itself, with no call to actualizar_ventas.
  Teclear(QStringLiteral("3"));
  // Race 3 has three horses, so rows 4 and 5 are blanked, names and amounts alike, instead of
  // showing zeros.
  EXPECT_EQ(Nombres(), QStringList({"CABALLO 1", "CABALLO 2", "CABALLO 3", "", ""}));
  EXPECT_EQ(Montos(), QStringList({"0", "25", "0", "", ""}));
  EXPECT_EQ(Total(), QStringLiteral("Bs.S25,00"));

  // Every game and window of the group, bolívares only: the dollar ticket stays out.
  Teclear(QStringLiteral("2"));
  EXPECT_EQ(Nombres(), QStringList({"CABALLO 1", "CABALLO 2", "CABALLO 3", "CABALLO 4", "CABALLO 5"}));
  // In the race view the third horse shows its own name, and the place column is left empty.
  // Worked total: 210 + 105 + 30 = 345, against 210 for one game.
  EXPECT_EQ(Montos(), QStringList({"210", "105", "30", "0", "0"}));
  EXPECT_EQ(Puestos(), QStringList(5, QString()));
  EXPECT_EQ(Total(), QStringLiteral("Bs.S345,00"));

  // A race with no horses empties the grid; the next refresh brings the race on sale back.
  Teclear(QStringLiteral("9"));
  EXPECT_EQ(Nombres(), QStringList(5, QString()));
  form->actualizar_ventas();
  // The refresh moves the race box back to race 2, the race in configuracion, and the game-view
  // amounts return.
  EXPECT_EQ(W<QComboBox>(QStringLiteral("Combo_Carreras"))->currentText(), QStringLiteral("2"));
  EXPECT_EQ(Montos(), QStringList({"130", "50", "30", "0", "0"}));
  EXPECT_TRUE(prompter.cajas.isEmpty());
}

TEST_F(MonitorTest, ARaceWithMoreHorsesThanRowsShowsEveryHorse) {
  // Race 4 gets 16 horses, two more than the fourteen rows race 2 shows, and the one ticket of 44
  // sits on the last of them.
  Carrera(kHoy, 4, 16);
  Boleto({{"carrera", 4}, {"caballo", 16}, {"monto", 44}});
  Sql(QStringLiteral("UPDATE configuracion SET carrera = 4"));
  Abrir();
  form->actualizar_ventas();
  EXPECT_EQ(Texto(QStringLiteral("Text_Caballo_15")), QStringLiteral("CABALLO 16"));
  EXPECT_EQ(Texto(QStringLiteral("Text_MontoBsf_15")), QStringLiteral("44"));
  EXPECT_EQ(Texto(QStringLiteral("Text_NCaballo_15")), QStringLiteral("16"));
  // isVisibleTo checks the row is shown inside the form, whether or not the form itself is on
  // screen.
  EXPECT_TRUE(W(QStringLiteral("Text_Caballo_15"))->isVisibleTo(form.get()));
  EXPECT_EQ(Total(), QStringLiteral("Bs.S44,00"));

  Sql(QStringLiteral("UPDATE configuracion SET carrera = 2"));
  form->actualizar_ventas();
  // Back on race 2, every row past the fifth is emptied: 16 - 5 = 11 blank cells in each column.
  EXPECT_EQ(Columna(QStringLiteral("Text_Caballo_"), 16).mid(5), QStringList(11, QString()));
  EXPECT_EQ(Columna(QStringLiteral("Text_MontoBsf_"), 16).mid(5), QStringList(11, QString()));
  // Rows 15 and 16 are hidden again, while row 14 stays visible, so the grid goes back to fourteen
  // rows and not down to the race's five.
  EXPECT_FALSE(W(QStringLiteral("Text_Caballo_15"))->isVisibleTo(form.get()));
  EXPECT_TRUE(W(QStringLiteral("Text_Caballo_13"))->isVisibleTo(form.get()));
}

TEST_F(MonitorTest, TheRefreshRunsOnItsTimerOnlyOnTheFirstPageAndWhileNotPaused) {
  Abrir();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("GERENCIA CENTRO HIPICO"));
  ASSERT_TRUE(Timer()->isActive());
  // The timer starts at 3000 ms, and its first tick sets the interval to 10000 ms.
  EXPECT_EQ(Timer()->interval(), 3000);
  // Restarting at 1 ms makes the first tick fire at once; Esperar waits until the interval change
  // shows that the tick has run.
  Timer()->start(1);
  ASSERT_TRUE(Esperar([&] { return Timer()->interval() == 10000; }));
  EXPECT_EQ(Total(), QStringLiteral("Bs.S210,00"));

  // A single click on Frame_Timer pauses: the timer stops and the frame turns red. A double-click
  // resumes and turns it green.
  Clic(QStringLiteral("Frame_Timer"));
  EXPECT_FALSE(Timer()->isActive());
  EXPECT_TRUE(Estilo(QStringLiteral("Frame_Timer")).contains(QStringLiteral("#ff0000")));
  DobleClic(W(QStringLiteral("Frame_Timer")));
  EXPECT_TRUE(Timer()->isActive());
  EXPECT_TRUE(Estilo(QStringLiteral("Frame_Timer")).contains(QStringLiteral("#00ff00")));

  // A sale made while paused stays off the screen.
  Clic(QStringLiteral("Frame_Timer"));
  EXPECT_FALSE(Timer()->isActive());
  Boleto({{"caballo", 4}, {"monto", 5}});
  // qWait runs the event loop for 50 ms; with the timer stopped, the new sale of 5 stays out of
  // the total.
  QTest::qWait(50);
  EXPECT_EQ(Total(), QStringLiteral("Bs.S210,00"));

  auto* tab = W<QTabWidget>(QStringLiteral("SSTab1"));
  tab->setCurrentIndex(1);
  // Pages 1 and 2 keep the timer stopped, whatever the pause state.
  EXPECT_FALSE(Timer()->isActive());
  tab->setCurrentIndex(2);
  EXPECT_FALSE(Timer()->isActive());
  // Back on the monitor the refresh runs again, though the indicator still says paused.
  tab->setCurrentIndex(0);
  EXPECT_TRUE(Timer()->isActive());
  EXPECT_TRUE(Estilo(QStringLiteral("Frame_Timer")).contains(QStringLiteral("#ff0000")));
  Timer()->start(1);
  // Forcing a tick shows the sale made while paused: 210 + 5 = 215.
  ASSERT_TRUE(Esperar([&] { return Total() == QStringLiteral("Bs.S215,00"); }));

  // The spy counts cerrado emissions: boton_salir stops the timer, and closing the form must emit
  // cerrado exactly once.
  QSignalSpy cerrado(form.get(), &Form_Gerencia::cerrado);
  Clic(QStringLiteral("boton_salir"));
  EXPECT_FALSE(Timer()->isActive());
  form->close();
  EXPECT_EQ(cerrado.count(), 1);
}

TEST_F(MonitorTest, TheDayStateAndTheRaceOnSaleReachBothPages) {
  Abrir();
  EXPECT_EQ(W<QComboBox>(QStringLiteral("Combo_Carreras"))->currentText(), QStringLiteral("2"));
  EXPECT_EQ(W<QDateEdit>(QStringLiteral("DTPicke1"))->date(), kHoy);
  // #113d73 is the style of the open day. Setting modificar = 0 must turn both state labels to
  // CERRADO in red.
  EXPECT_TRUE(Estilo(QStringLiteral("Label_estado")).contains(QStringLiteral("#113d73")));

  Sql(QStringLiteral("UPDATE configuracion SET modificar = 0, carrera = 3"));
  form->actualizar_ventas();
  for (const char* l : {"Label_estado", "Label_estado2"}) {
    EXPECT_EQ(W<QLabel>(QString::fromLatin1(l))->text(), QStringLiteral("CERRADO")) << l;
    EXPECT_TRUE(Estilo(QString::fromLatin1(l)).contains(QStringLiteral("#ff0000"))) << l;
  }
  // After the refresh both pages show race 3 from configuracion.
  EXPECT_EQ(W<QLabel>(QStringLiteral("Label_Carrera"))->text(), QStringLiteral("3"));
  EXPECT_EQ(W<QLabel>(QStringLiteral("Label_carrera2"))->text(), QStringLiteral("3"));
  // The balance's range is the supervisor's: the race on sale does not narrow it.
  EXPECT_EQ(W<QComboBox>(QStringLiteral("Combo_Carreras2"))->currentText(), QStringLiteral("TODAS"));

  Sql(QStringLiteral("UPDATE configuracion SET modificar = 1"));
  form->actualizar_ventas();
  // With modificar = 1 the second page's label is emptied and styled #400000, instead of showing
  // an open text.
  EXPECT_EQ(W<QLabel>(QStringLiteral("Label_estado2"))->text(), QString());
  EXPECT_TRUE(Estilo(QStringLiteral("Label_estado2")).contains(QStringLiteral("#400000")));
}

TEST_F(MonitorTest, AnEmptyGameBoxIsRefusedAndASecondCurrencyOffTheDayHidesItsLabel) {
  Sql(QStringLiteral("UPDATE configuracion SET dolar_activado = 0"));
  Abrir();
  // With dolar_activado = 0 the currency frame still shows, but only the BS label in it.
  EXPECT_TRUE(W(QStringLiteral("Frame_Moneda"))->isVisible());
  EXPECT_FALSE(W(QStringLiteral("Label_Moneda_1"))->isVisible());
  EXPECT_EQ(W<QLabel>(QStringLiteral("Label_Moneda_0"))->text(), QStringLiteral("BS"));

  Poner(QStringLiteral("Combo_SelJuego"), QString());
  // With the game box empty, the refresh raises exactly one warning box and leaves the grid empty.
  form->actualizar_ventas();
  ASSERT_EQ(prompter.cajas.size(), 1);
  EXPECT_EQ(prompter.cajas[0].texto, QStringLiteral("Debe seleccionar un juego"));
  EXPECT_EQ(prompter.cajas[0].titulo, QStringLiteral("Verificar datos"));
  EXPECT_EQ(Nombres(), QStringList(5, QString()));
}

TEST_F(MonitorTest, TheDaySummaryTakesEveryGameOfOneCurrency) {
  Abrir();
  // Command4 fills list_resume_diario: a blank first line, then each label padded with spaces
  // before its amount.
  Clic(QStringLiteral("Command4"));
  auto lineas = [&] {
    QStringList out;
    auto* l = W<QListWidget>(QStringLiteral("list_resume_diario"));
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
  };
  // Prizes of every state count here, ties included (ticket 11).
  EXPECT_EQ(lineas(), QStringList({"", "Venta del Día :           Bs.S430,00", "Monto Cobrado :           Bs.S255,00",
                                   "Saldo del Día :           Bs.S175,00"}));
  // Dollars: a sale and no prize; the balance is the sale.
  Clic(QStringLiteral("Label_Moneda_1"));
  // The summary uses the currency label chosen, so Command4 has to be clicked again after
  // switching.
  Clic(QStringLiteral("Command4"));
  EXPECT_EQ(lineas(), QStringList({"", "Venta del Día :           $7.00", "Monto Cobrado :           $0.00",
                                   "Saldo del Día :           $7.00"}));
  // A day with no ticket at all has nothing to show.
  Sql(QStringLiteral("UPDATE configuracion SET fecha = ?"), {kHoy.addDays(1)});
  // Moving configuracion's date a day ahead leaves the summary with no tickets, and its amounts
  // come out blank rather than zero.
  Clic(QStringLiteral("Command4"));
  EXPECT_EQ(
      lineas(),
      QStringList({"", "Venta del Día :           ", "Monto Cobrado :           ", "Saldo del Día :           "}));
}
