// The customer display on a fixture race: what the board shows, how each refresh follows the
// central database, and its minute timer (account check, banner rotation) and blinking.
#include <QGuiApplication>
#include <QScreen>

#include "PantallaFixture.h"
#include "core/Codes.h"
#include "display/CustomerBoard.h"

using namespace velmora;
using namespace velmora::test;

namespace {

using Pantalla = DiaDePantalla;

// These colours are compared against widget palettes. kVerde and kVerdeClaro are the Frame_CAB
// background in currency one and two. kAzulAviso is the form background while a notice shows.
// kPlata is the background of a heading that is not blinking.
const QColor kVerde(0x00, 0x80, 0x00);
const QColor kVerdeClaro(0x00, 0xFF, 0x00);
const QColor kAzulAviso(0x11, 0x3D, 0x73);
const QColor kPlata(0xC0, 0xC0, 0xC0);

}  // namespace

TEST_F(Pantalla, ShowsTheRaceInRowOrderWithTheDisplaysOwnPuestosTexts) {
  // A code of the display's own table, a code stored as text, and a decimal code.
  PorFila(QStringLiteral("puesto"), {"1120", "1P 2N", "0,25"});
  // The board is filled by the time Abrir returns, so everything below is checked without a timer
  // tick.
  Abrir();

  EXPECT_EQ(form->windowTitle(), QStringLiteral("VISOR"));
  EXPECT_TRUE(form->isFullScreen());
  // The fixture passes no main-window screen, so the board covers the primary screen.
  EXPECT_EQ(form->geometry(), QGuiApplication::primaryScreen()->geometry());
  EXPECT_EQ(Texto(QStringLiteral("Label_Barner")), QStringLiteral("TABLAS FIJAS - LOS PUESTOS"));
  EXPECT_EQ(Texto(QStringLiteral("Label_Carrera")), QStringLiteral("C:  1"));
  EXPECT_EQ(Texto(QStringLiteral("Label_m")), QStringLiteral("BS"));
  EXPECT_EQ(Fondo(W(QStringLiteral("Frame_CAB"))), kVerde);
  EXPECT_EQ(Texto(QStringLiteral("Label_estado")), QString());
  EXPECT_FALSE(W(QStringLiteral("Frame_Mensaje"))->isVisible());

  // Rows in id_carrera order, although the horse numbers run the other way.
  EXPECT_EQ(Fila(0), QStringList({"CABALLO 1", "20", "1P Y 1Y2N"}));
  // "1P 2N" is stored as text and shown unchanged, while "1120" and "0,25" are turned into the
  // display's own texts.
  EXPECT_EQ(Fila(1), QStringList({"CABALLO 2", "40", "1P 2N"}));
  EXPECT_EQ(Fila(2), QStringList({"CABALLO 3", "60", "10a2,5"}));
  // The race has three horses, so the fourth row stays blank.
  EXPECT_EQ(Fila(3), QStringList({"", "", ""}));
  const auto ids = Filas(Db(), QStringLiteral("SELECT id_carrera FROM carreras WHERE fecha = ? AND carrera = 1 "
                                              "ORDER BY id_carrera"),
                         {kDia});
  // Text_IdCaballo holds each row's id_carrera, which ties a screen row back to its database row.
  EXPECT_EQ(Celda("Text_IdCaballo", 0), ids[0]["id_carrera"].toString());
  EXPECT_EQ(Celda("Text_IdCaballo", 2), ids[2]["id_carrera"].toString());
  EXPECT_EQ(Celda("Text_retirado", 0), QStringLiteral("0"));
  // The pool below is built from the shown values: 20 + 40 + 60 = 120, less 20 %, which gives 96.
  EXPECT_FALSE(Retirado(0));
  // The pool: the values shown less 20 %.
  EXPECT_EQ(Texto(QStringLiteral("Text_Total2")), QStringLiteral("96"));

  // Timer1 refreshes every 5 s, Timer3 blinks every 150 ms and Timer_Activo runs every minute.
  // Timer2 runs only while a notice shows.
  EXPECT_EQ(Timer("Timer1")->interval(), 5000);
  EXPECT_EQ(Timer("Timer3")->interval(), 150);
  EXPECT_EQ(Timer("Timer_Activo")->interval(), 60000);
  EXPECT_TRUE(Timer("Timer1")->isActive() && Timer("Timer3")->isActive() && Timer("Timer_Activo")->isActive());
  EXPECT_FALSE(Timer("Timer2")->isActive());
  EXPECT_TRUE(prompter.cajas.isEmpty());
}

TEST_F(Pantalla, TheNextRefreshShowsAWithdrawalAndANewValue) {
  Abrir();
  ASSERT_FALSE(Retirado(1));
  // The changes are written after opening, so only a refresh can show them. Timer1 is cut to 1 ms
  // and qWaitFor polls for up to 3 s.
  Sql(QStringLiteral("UPDATE carreras SET retirado = 1 WHERE fecha = ? AND carrera = 1 AND caballo = 'CABALLO 2'"), {kDia});
  // PorFila changes only as many rows as it is given values, so only row 0 gets 25.
  PorFila(QStringLiteral("valor_tf"), {25});
  Timer("Timer1")->setInterval(1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Retirado(1); }, 3000));
  EXPECT_EQ(Celda("Text_retirado", 1), QStringLiteral("1"));
  EXPECT_EQ(Texto(QStringLiteral("Text_ETI_RET_1")), QStringLiteral("RETIRADO"));
  EXPECT_FALSE(Retirado(0));
  EXPECT_EQ(Fila(0)[1], QStringLiteral("25"));
  // The mark lies over the withdrawn horse's row, from its name across the value columns.
  QWidget* marca = W(QStringLiteral("Text_ETI_RET_1"));
  QWidget* nombre = W(QStringLiteral("Label_caballos_1"));
  QWidget* puesto = W(QStringLiteral("Text_PT_1"));
  // The centres of the name cell and the Los Puestos cell, mapped into form coordinates, must both
  // lie inside the mark's rectangle.
  const QPoint centroNombre = nombre->mapTo(form.get(), nombre->rect().center());
  const QPoint centroPuesto = puesto->mapTo(form.get(), puesto->rect().center());
  const QRect sobre(marca->mapTo(form.get(), QPoint(0, 0)), marca->size());
  EXPECT_TRUE(sobre.contains(centroNombre) && sobre.contains(centroPuesto)) << sobre.x() << "," << sobre.y();

  // Put back in the race, the horse loses the mark and its flag reads 0 again.
  Sql(QStringLiteral("UPDATE carreras SET retirado = 0 WHERE fecha = ? AND carrera = 1"), {kDia});
  // Timer1 is still at 1 ms, so the next refresh clears the mark.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Retirado(1); }, 3000));
  EXPECT_EQ(Celda("Text_retirado", 1), QStringLiteral("0"));
  EXPECT_TRUE(prompter.cajas.isEmpty());
}

TEST_F(Pantalla, TheCustomersNoticeWhileSalesAreClosed) {
  Abrir();
  struct Caso {
    int modificar;
    const char* general;
    const char* grupo;
    const char* aviso;  // nullptr: no notice
  };
  // The general notice wins over the group's, either one alone is shown, and having neither means
  // no notice. With modificar 1 nothing shows, whatever the texts.
  const Caso casos[] = {
      {0, "CARRERA EN CURSO", "", "CARRERA EN CURSO"},
      {0, "", "BIENVENIDOS", "BIENVENIDOS"},
      {0, "CARRERA EN CURSO", "BIENVENIDOS", "CARRERA EN CURSO"},
      {0, "", "", nullptr},
      {1, "CARRERA EN CURSO", "BIENVENIDOS", nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(QStringLiteral("modificar %1, '%2', '%3'").arg(c.modificar).arg(c.general, c.grupo).toStdString());
    Ajustes({{"modificar", c.modificar}, {"mensajeclientes", c.general}});
    Sql(QStringLiteral("UPDATE grupos SET mensajech = ? WHERE grupo = 'G1'"), {c.grupo});
    // Cuadrar is called directly, one refresh per case, so the outcome does not depend on timer
    // timing.
    form->Cuadrar();
    QWidget* frame = W(QStringLiteral("Frame_Mensaje"));
    EXPECT_EQ(frame->isVisible(), c.aviso != nullptr);
    EXPECT_EQ(Timer("Timer2")->isActive(), c.aviso != nullptr);
    EXPECT_EQ(Fondo(form.get()), c.aviso ? kAzulAviso : QColor(Qt::white));
    if (c.aviso) {
      EXPECT_EQ(Texto(QStringLiteral("Text_Mensaje")), QString::fromUtf8(c.aviso));
      EXPECT_EQ(Texto(QStringLiteral("Text1")), QStringLiteral("ATENCION PUBLICO APOSTADOR"));
    }
    // Any modificar other than 1 counts as closed: Label_estado reads CERRADO on red.
    const bool cerrada = c.modificar != 1;
    EXPECT_EQ(Texto(QStringLiteral("Label_estado")), cerrada ? QStringLiteral("CERRADO") : QString());
    if (cerrada) EXPECT_EQ(Fondo(W(QStringLiteral("Label_estado"))), QColor(Qt::red));
    // The board stays filled whatever the notice.
    EXPECT_EQ(Fila(0)[0], QStringLiteral("CABALLO 1"));
  }

  // The notice's heading blinks in a colour drawn among those readable on its blue.
  Ajustes({{"modificar", 0}, {"mensajeclientes", "SUERTE"}});
  form->Cuadrar();
  // With the queue empty, every draw returns porDefecto. The values from 0.0 to 1.0 include both
  // ends of the range.
  for (const double rnd : {0.0, 0.3, 0.6, 1.0}) {
    azar->porDefecto = rnd;
    Tic("Timer2");
    QWidget* aviso = W(QStringLiteral("Text1"));
    EXPECT_GE(ContrasteWcag(Letra(aviso), Fondo(aviso)), kContrasteMinimo) << rnd;
  }
  EXPECT_TRUE(prompter.cajas.isEmpty());
}

TEST_F(Pantalla, CurrencyTwoReadsItsOwnColumnsButThePoolSettingStaysTheFirst) {
  // Currency two reads puesto2 and valor_tf2 (2, 4, 6 by row). Here -3 shows as "3N", 12 as "1P
  // 2N" and 7 unchanged.
  PorFila(QStringLiteral("puesto2"), {"-3", "12", "7"});
  estado->moneda_activa = kMonedaSegunda;
  // With pantalla_tf 0 the pool is not computed: it shows the configured 2000 even in currency
  // two.
  Ajustes({{"pantalla_tf", 0}});
  Abrir();
  EXPECT_EQ(Fila(0), QStringList({"CABALLO 1", "2", "3N"}));
  EXPECT_EQ(Fila(1), QStringList({"CABALLO 2", "4", "1P 2N"}));
  EXPECT_EQ(Fila(2), QStringList({"CABALLO 3", "6", "7"}));
  EXPECT_EQ(Texto(QStringLiteral("Text_Total2")), QStringLiteral("2000"));
  EXPECT_EQ(Texto(QStringLiteral("Label_m")), QStringLiteral("$"));
  EXPECT_EQ(Fondo(W(QStringLiteral("Frame_CAB"))), kVerdeClaro);

  // Computed from the board, the pool is in the board's currency.
  Ajustes({{"pantalla_tf", 1}});
  form->Cuadrar();
  // Computed from the currency-two values, 2 + 4 + 6 = 12, less 20 %, gives 9.6.
  EXPECT_EQ(Texto(QStringLiteral("Text_Total2")), QStringLiteral("9.6"));
}

TEST_F(Pantalla, ARaceWithoutRowsEmptiesTheBoardAndASeventeenthHorseIsLeftOut) {
  // The third horse is withdrawn first, so emptying the board must also clear its mark.
  PorFila(QStringLiteral("retirado"), {0, 0, 1});
  Abrir();
  ASSERT_TRUE(Retirado(2));

  // Race 5 has no rows for the day, so every row, id and mark from race 1 must be cleared.
  Ajustes({{"carrera", 5}});
  form->Cuadrar();
  EXPECT_EQ(Texto(QStringLiteral("Label_Carrera")), QStringLiteral("C:  5"));
  for (int i = 0; i < kFilasPantalla; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Fila(i), QStringList({"", "", ""}));
    EXPECT_EQ(Celda("Text_IdCaballo", i), QString());
    EXPECT_FALSE(Retirado(i));
  }
  EXPECT_EQ(Texto(QStringLiteral("Text_Total2")), QStringLiteral("0"));
  Ajustes({{"pantalla_tf", 0}});
  form->Cuadrar();
  EXPECT_EQ(Texto(QStringLiteral("Text_Total2")), QStringLiteral("2000"));

  // Seventeen horses, the last one withdrawn: sixteen rows, and the refresh runs to its end.
  Ajustes({{"carrera", 1}, {"pantalla_tf", 1}});
  // Caballos replaces race 1's rows with 17 new ones. Horse 17 gets no row and is left out of the
  // pool, while row 15 shows CABALLO 16 at 20 × 16 = 320.
  Caballos(17);
  Sql(QStringLiteral("UPDATE carreras SET retirado = 1 WHERE fecha = ? AND carrera = 1 AND nu_caballo = 17"), {kDia});
  form->Cuadrar();
  EXPECT_EQ(Texto(QStringLiteral("Label_Carrera")), QStringLiteral("C:  1"));
  EXPECT_EQ(Fila(15)[0], QStringLiteral("CABALLO 16"));
  EXPECT_EQ(Fila(15)[1], QStringLiteral("320"));
  EXPECT_FALSE(Retirado(15));
  // 20 × (1 + ... + 16) = 2720, less 20 %.
  EXPECT_EQ(Texto(QStringLiteral("Text_Total2")), QStringLiteral("2176"));
  EXPECT_TRUE(prompter.cajas.isEmpty());
}

TEST_F(Pantalla, GameColumnsFollowTheGroupAndTheSettings) {
  struct Caso {
    int mostrartf, mostrar_pt;        // configuracion
    int sesionTf, sesionPt;           // the group's flags in the session
    bool frameTf, framePt;            // the columns on show
    const char* tf;                   // row 0's values
    const char* pt;
    const char* total;
  };
  PorFila(QStringLiteral("puesto"), {"-2"});
  // mostrartf 0 or mostrar_pt 0 blank a column's values but leave its frame shown. A session flag
  // of 0 hides the whole frame. A blank value column makes the pool 0.
  const Caso casos[] = {
      {1, 1, 1, 1, true, true, "20", "2N", "96"},
      {0, 1, 1, 1, true, true, "", "2N", "0"},  // no value shown: a pool of nothing
      {1, 0, 1, 1, true, true, "20", "", "96"},
      {1, 1, 0, 1, false, true, "", "2N", "0"},
      {1, 1, 1, 0, true, false, "20", "", "96"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(QStringLiteral("%1%2 %3%4").arg(c.mostrartf).arg(c.mostrar_pt).arg(c.sesionTf).arg(c.sesionPt).toStdString());
    Ajustes({{"mostrartf", c.mostrartf}, {"mostrar_pt", c.mostrar_pt}});
    estado->sesion.mostrar_tf = c.sesionTf;
    estado->sesion.mostrar_pt = c.sesionPt;
    // Each case builds a new form, and assigning it to form destroys the previous one.
    Abrir();
    EXPECT_EQ(W(QStringLiteral("Frame_TF"))->isVisible(), c.frameTf);
    EXPECT_EQ(W(QStringLiteral("Frame_PT"))->isVisible(), c.framePt);
    EXPECT_EQ(Fila(0), QStringList({"CABALLO 1", c.tf, c.pt}));
    EXPECT_EQ(Texto(QStringLiteral("Text_Total2")), QString::fromUtf8(c.total));
  }
}

TEST_F(Pantalla, ASuspendedAccountEndsTheProgramAtTheMinuteCheck) {
  Abrir();
  // Tic emits timeout at once instead of waiting 60 s. An active account produces no box and no
  // exit.
  Tic("Timer_Activo");
  EXPECT_TRUE(prompter.cajas.isEmpty());
  EXPECT_EQ(terminado, 0);

  // With the account suspended, one tick must give a single error box and one call to
  // terminarPrograma, and must stop both timers.
  Sql(QStringLiteral("UPDATE usuarios SET estatus = 'Baja' WHERE usuario = 'visor1'"));
  Tic("Timer_Activo");
  ASSERT_EQ(prompter.cajas.size(), 1);
  EXPECT_EQ(prompter.cajas[0].texto, QStringLiteral("Su Sistema se encuentra Suspendido, Comuniquese con el Administrador"));
  EXPECT_EQ(prompter.cajas[0].titulo, QStringLiteral("Control Manager"));
  EXPECT_EQ(prompter.cajas[0].icono, Icono::Error);
  EXPECT_EQ(terminado, 1);
  EXPECT_FALSE(Timer("Timer1")->isActive());
  EXPECT_FALSE(Timer("Timer_Activo")->isActive());
}

TEST_F(Pantalla, TheMinuteRotationChoosesTheBannerAndWhichHeadingBlinks) {
  struct Caso {
    double rnd;
    bool sesionPt;
    const char* banner;
    const char* parpadea;  // the heading in the drawn colours, or nullptr
    QColor fijo;           // the text of the heading(s) that do not blink
  };
  const char* kInicial = "TABLAS FIJAS - LOS PUESTOS";
  // A draw of 0.2 picks Tabla Fija, 0.5 picks Los Puestos and 0.9 keeps the initial banner with
  // nothing blinking.
  const Caso casos[] = {
      {0.2, true, ":.. TABLA FIJA ..:", "Label_TF", QColor(0x00, 0x40, 0x40)},
      {0.5, true, ":.. LOS PUESTOS ..:", "Label_PT", QColor(0x11, 0x3D, 0x73)},
      {0.9, true, kInicial, nullptr, QColor(0x80, 0x00, 0x00)},
      // Los Puestos not offered to the group: the banner keeps its text, the heading still blinks.
      {0.5, false, kInicial, "Label_PT", QColor(0x11, 0x3D, 0x73)},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.rnd);
    estado->sesion.mostrar_pt = c.sesionPt;
    Abrir();
    // The queue holds only the rotation's draw. Every colour draw after it gets porDefecto, 0.6.
    azar->valores.clear();
    azar->valores.enqueue(c.rnd);
    azar->porDefecto = 0.6;  // every pair drawn after the rotation
    // The expected pair sits at index lround(0.6 × (n − 1)); with 11 pairs that would be index 6.
    const ColoresRotulo par = ParesLegibles()[std::lround(0.6 * (ParesLegibles().size() - 1))];
    Tic("Timer_Activo");
    // One Timer3 tick applies the drawn colours to the banner and the blinking heading.
    Tic("Timer3");
    EXPECT_EQ(Texto(QStringLiteral("Label_Barner")), QString::fromUtf8(c.banner));
    EXPECT_EQ(Letra(W(QStringLiteral("Label_Barner"))), par.texto);
    EXPECT_EQ(Fondo(W(QStringLiteral("Label_Barner"))), par.fondo);
    for (const char* rotulo : {"Label_TF", "Label_PT"}) {
      QWidget* w = W(QString::fromLatin1(rotulo));
      const bool parpadea = c.parpadea && QLatin1String(c.parpadea) == QLatin1String(rotulo);
      // A heading that does not blink keeps its fixed text colour on silver.
      EXPECT_EQ(Letra(w), parpadea ? par.texto : c.fijo) << rotulo;
      EXPECT_EQ(Fondo(w), parpadea ? par.fondo : kPlata) << rotulo;
      EXPECT_GE(ContrasteWcag(Letra(w), Fondo(w)), kContrasteMinimo) << rotulo;
    }
  }
  EXPECT_TRUE(prompter.cajas.isEmpty());
}

TEST(ContrastePantalla, EveryPairTheBoardDrawsReadsFromAcrossTheRoom) {
  // Contrast is symmetric: black on white and white on black both give 21. A colour on itself
  // gives 1.
  EXPECT_NEAR(ContrasteWcag(Qt::black, Qt::white), 21.0, 0.01);
  EXPECT_NEAR(ContrasteWcag(Qt::white, Qt::black), 21.0, 0.01);
  EXPECT_DOUBLE_EQ(ContrasteWcag(QColor(0x00, 0x80, 0x80), QColor(0x00, 0x80, 0x80)), 1.0);
  // Green on teal, the pair a customer could not read, is never drawn.
  EXPECT_LT(ContrasteWcag(QColor(0x00, 0xFF, 0x00), QColor(0x00, 0x80, 0x80)), kContrasteMinimo);
  ASSERT_FALSE(ParesLegibles().isEmpty());
  for (const ColoresRotulo& p : ParesLegibles())
    EXPECT_GE(ContrasteWcag(p.texto, p.fondo), kContrasteMinimo) << p.texto.name().toStdString() << " on "
                                                                 << p.fondo.name().toStdString();
  // The fixed heading colours of each rotation outcome must also reach the minimum.
  for (const int r : {kRotaTablaFija, kRotaLosPuestos, kRotaNinguno})
    EXPECT_GE(ContrasteWcag(RotuloFijo(r).texto, RotuloFijo(r).fondo), kContrasteMinimo) << r;
}

TEST_F(Pantalla, EscapeClosesTheBoardAndStopsItsTimers) {
  Abrir();
  int cerrado = 0;
  QObject::connect(form.get(), &Form_pantalla2::cerrado, [&] { ++cerrado; });
  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(cerrado, 1);
  // All four timers stop, so nothing refreshes or blinks on the closed board.
  for (const char* t : {"Timer1", "Timer2", "Timer3", "Timer_Activo"}) EXPECT_FALSE(Timer(t)->isActive()) << t;
}
