/*
 * Drives four report windows and the main menu through their widgets, looking each one up by
 * object name, over the central data of DiaReportes. A window reads the central database through
 * Db() and writes its rows into a local report table. Its print button then opens the RPT_Jugadas
 * viewer on that report. The checks cover the grid, the local table, the boxes the scripted
 * prompter recorded and the viewer's document. Each test opens windows through Abrir, which makes
 * TearDown delete them before the base fixture closes the databases.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QToolBar>

#include "ClicEnLista.h"
#include "ReportDayFixture.h"
#include "app/Form_MenuPrincipal.h"
#include "core/Formats.h"
#include "reports/Form_Bitacora.h"
#include "reports/Form_RPT_CuadreTaqTF.h"
#include "reports/Form_RPT_ResultadosCarreras.h"
#include "reports/Form_RPT_Ventas.h"
#include "reports/ReportDocument.h"
#include "reports/ReportPreparation.h"
#include "reports/ReportTemplate.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Adds helpers for reaching widgets and keeps every opened window, so that TearDown can delete
// them.
class VentanasReporte : public DiaReportes {
 public:
  void TearDown() override {
    // A QPointer becomes null once its widget is destroyed, and deleting null does nothing. A
    // window the test already destroyed is therefore skipped.
    for (const QPointer<QWidget>& v : ventanas) delete v.data();
    // The windows are deleted first, while the base fixture's connections are still open.
    DiaReportes::TearDown();
  }

  template <typename T>
  T* Abrir() {
    // Every window shares the fixture's AppState, so a currency or report kind one window sets is
    // seen by the others. Showing it lets clicks and focus reach its widgets as they would in use.
    auto* v = new T(*estado);
    ventanas << v;
    v->show();
    return v;
  }
  template <typename T = QWidget>
  static T* W(QWidget* v, const QString& nombre) {
    T* w = v->findChild<T*>(nombre);
    EXPECT_NE(w, nullptr) << nombre.toStdString();
    return w;
  }
  static void Clic(QWidget* v, const QString& nombre) { QTest::mouseClick(W(v, nombre), Qt::LeftButton); }
  // An invalid hasta leaves DTPicker2 alone, which suits windows that take a single day.
  static void Fechas(QWidget* v, const QDate& desde, const QDate& hasta = QDate()) {
    W<QDateEdit>(v, QStringLiteral("DTPicker1"))->setDate(desde);
    if (hasta.isValid()) W<QDateEdit>(v, QStringLiteral("DTPicker2"))->setDate(hasta);
  }
  // The FocusIn event goes straight to the widget, so its focus handler runs even if the window is
  // not active.
  static void Enfocar(QWidget* w) {
    QFocusEvent entrar(QEvent::FocusIn);
    QApplication::sendEvent(w, &entrar);
  }
  // isHidden reports an explicit hide whatever the parent does, so the print button's own state is
  // what gets checked.
  static bool Imprimible(QWidget* v) { return !W(v, QStringLiteral("boton_Impresion"))->isHidden(); }
  // The grid's texts, row by row, cells joined by '|'.
  static QStringList Grilla(QWidget* v) {
    auto* t = W<QTableWidget>(v, QStringLiteral("Tabla_Resultados"));
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r) {
      QStringList celdas;
      // Each cell must have an item; the loop reads text from every row and column.
      for (int c = 0; c < t->columnCount(); ++c) celdas << t->item(r, c)->text();
      out << celdas.join(u'|');
    }
    return out;
  }
  // The table is renamed in the database Db() returns, so the window's next read of it fails.
  // Reparar renames it back.
  void Romper(const QString& tabla) {
    EjecutarSql(Db(), QStringLiteral("RENAME TABLE `%1` TO `%1_rota`").arg(tabla));
  }
  void Reparar(const QString& tabla) {
    EjecutarSql(Db(), QStringLiteral("RENAME TABLE `%1_rota` TO `%1`").arg(tabla));
  }
  // Turns a recorded box into a Mensaje, so lists of boxes compare by text, title and icon
  // together.
  static Mensaje ComoMensaje(const velmora::test::Caja& c) { return {c.texto, c.titulo, c.icono}; }
  // The windows spell their process button in two ways; the helper clicks whichever one the window
  // has.
  static void Procesar(QWidget* v) {
    Clic(v, v->findChild<QPushButton*>(QStringLiteral("Bton_Procesar")) ? QStringLiteral("Bton_Procesar")
                                                                         : QStringLiteral("boton_procesar"));
  }
  QList<Mensaje> Cajas() const {
    QList<Mensaje> out;
    for (const auto& k : prompter.cajas) out << ComoMensaje(k);
    return out;
  }

  QList<QPointer<QWidget>> ventanas;
};

// Both expected boxes keep their exact spacing and capitals, since they are compared as whole
// strings.
const Mensaje kIntente{QStringLiteral("INTENTE NUEVAMENTE "), QStringLiteral("ADMINISTRACION DEL SISTEMA"),
                       Icono::Error};
const Mensaje kSinRegistros{QStringLiteral("No se encontro Ningun registro"), QStringLiteral(" Busqueda "),
                            Icono::Informacion};

}  // namespace

TEST_F(VentanasReporte, SalesSummaryWindowPreparesPrintsAndReplacesItsReport) {
  auto* v = Abrir<Form_RPT_Ventas>();
  EXPECT_EQ(v->windowTitle(), QStringLiteral("Resumen Venta "));
  EXPECT_EQ(W<QPushButton>(v, QStringLiteral("Bton_Procesar"))->text(), QStringLiteral("Procesar "));
  // The first date starts on kHoy, the fixture's business day.
  EXPECT_EQ(W<QDateEdit>(v, QStringLiteral("DTPicker1"))->date(), kHoy);
  EXPECT_EQ(W<QLabel>(v, QStringLiteral("Label_Moneda_0"))->text(), QStringLiteral("BS"));
  EXPECT_FALSE(Imprimible(v));

  Fechas(v, kAntier, kHoy);
  Clic(v, QStringLiteral("Bton_Procesar"));
  // If a box does appear, its texts are printed to explain the failure.
  EXPECT_TRUE(prompter.cajas.isEmpty()) << prompter.Textos().join(u'\n').toStdString();
  EXPECT_TRUE(Imprimible(v));
  // From kAntier to kHoy there is one row per day. The last row, 280 sold, 25 in prizes, 220 owed
  // and 35 left, matches the business-day figures in SalesSummaryTest.
  EXPECT_EQ(Cuantas(DbLocal(), QStringLiteral("rpt_diario")), 3);
  // Money on screen in the chosen currency's format.
  const auto bs = [](double x) { return FormatoMoneda(x, QStringLiteral("BS")); };
  EXPECT_EQ(Grilla(v).last(),
            QStringList({"14-03-2026", "CENTRO G1", bs(280), bs(25), bs(220), bs(35)}).join(u'|'));

  // Printing sets the shared tipo_reporte and opens the viewer on rpt_diario, with the run's
  // currency in its document.
  Clic(v, QStringLiteral("boton_Impresion"));
  ASSERT_NE(RPT_Jugadas::Abierto(), nullptr);
  EXPECT_EQ(estado->tipo_reporte, kReporteDiario);
  EXPECT_EQ(RPT_Jugadas::Abierto()->Tabla(), QStringLiteral("rpt_diario"));
  EXPECT_TRUE(RPT_Jugadas::Abierto()->TieneReporte());
  EXPECT_EQ(RPT_Jugadas::Abierto()->Documento()->moneda, QStringLiteral("MONEDA: BS"));
  // The viewer is deleted so that the next print is checked against a new one.
  delete RPT_Jugadas::Abierto();

  // The second currency label switches the run to dollars. kAntier had no dollar sales, so only
  // two rows come back: 70 - 10 - 0 = 60 and 7 - 0 - 0 = 7.
  QTest::mouseClick(W(v, QStringLiteral("Label_Moneda_1")), Qt::LeftButton);
  Clic(v, QStringLiteral("Bton_Procesar"));
  EXPECT_EQ(Grilla(v), QStringList({"13-03-2026|CENTRO G1|$70.00|$10.00|$0.00|$60.00",
                                    "14-03-2026|CENTRO G1|$7.00|$0.00|$0.00|$7.00"}));
  // The report names the currency it was run in, whatever the labels show when it is printed.
  QTest::mouseClick(W(v, QStringLiteral("Label_Moneda_0")), Qt::LeftButton);
  Clic(v, QStringLiteral("boton_Impresion"));
  ASSERT_NE(RPT_Jugadas::Abierto(), nullptr);
  // The labels were set back to BS after the run, but the document still names the currency the
  // run used.
  EXPECT_EQ(RPT_Jugadas::Abierto()->Documento()->moneda, QStringLiteral("MONEDA: $"));
  delete RPT_Jugadas::Abierto();

  // A second run that finds nothing empties the report and hides the print button.
  Fechas(v, kHoy, kManana);
  Clic(v, QStringLiteral("Bton_Procesar"));
  ASSERT_EQ(prompter.cajas.size(), 1);
  EXPECT_EQ(ComoMensaje(prompter.cajas[0]), kSinRegistros);
  EXPECT_FALSE(Imprimible(v));
  // The report table is emptied, not left holding the previous run.
  EXPECT_EQ(Cuantas(DbLocal(), QStringLiteral("rpt_diario")), 0);
  EXPECT_TRUE(Grilla(v).isEmpty());
}

// Each case breaks one central table the window reads and checks how that window ends. Its box,
// its print button, its local table and its grid are compared with the successful run just before.
TEST_F(VentanasReporte, AFailedRunKeepsThePreviousReportWholeAndEndsAsEachWindowDoes) {
  const struct {
    const char* que;
    std::function<QWidget*()> abrir;
    QString tablaLocal, tablaRota;
    QList<Mensaje> cajas;
    bool imprimible;
  } casos[] = {
      {"sales summary", [&] { return Abrir<Form_RPT_Ventas>(); }, "rpt_diario", "ma_principal", {kIntente}, false},
      {"per window", [&] { return Abrir<Form_RPT_CuadreTaqTF>(); }, "rpt_resultadostaqs", "ma_principal",
       {kIntente}, false},
      // The per-race window reconnects and keeps its print button, and still says the run failed.
      {"per race", [&] { return Abrir<Form_RPT_ResultadosCarreras>(); }, "rpt_resultadoscarreras", "ma_principal",
       {kIntente}, true},
      {"void log", [&] { return Abrir<Form_Bitacora>(); }, "rpt_bitacora", "bitacora",
       {{QStringLiteral("INTENTE NUEVAMENTE "), QStringLiteral("SISTEMA"), Icono::Error}}, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    // Clearing the prompter makes each case compare only the boxes of its own failed run.
    prompter.Limpiar();
    QWidget* v = c.abrir();
    // Windows with a second date picker get the kAntier-to-kHoy range; the others get kHoy alone.
    const bool dosFechas = v->findChild<QDateEdit*>(QStringLiteral("DTPicker2")) != nullptr;
    Fechas(v, dosFechas ? kAntier : kHoy, dosFechas ? kHoy : QDate());
    Procesar(v);
    // The first run must succeed, so that the failed run has a previous report to keep.
    ASSERT_TRUE(Imprimible(v)) << prompter.Textos().join(u'\n').toStdString();
    const QList<QVariantMap> antes = Local(c.tablaLocal);
    const QStringList grilla = Grilla(v);

    Romper(c.tablaRota);
    Procesar(v);
    // The table is restored before any check, so a failed expectation cannot leave it broken for
    // the next case.
    Reparar(c.tablaRota);
    EXPECT_EQ(Cajas(), c.cajas);
    EXPECT_EQ(Imprimible(v), c.imprimible);
    // The failed run must not have touched the previous report's rows.
    EXPECT_EQ(Local(c.tablaLocal), antes);
    EXPECT_EQ(Grilla(v), grilla);
  }
}

TEST_F(VentanasReporte, ResultsWindowsRefuseADayAfterTheBusinessDayAndKeepWhatTheyPrint) {
  // Each results window first runs with its default date, which must give a printable two-row
  // report.
  for (QWidget* v : {static_cast<QWidget*>(Abrir<Form_RPT_CuadreTaqTF>()),
                     static_cast<QWidget*>(Abrir<Form_RPT_ResultadosCarreras>())}) {
    SCOPED_TRACE(v->objectName().toStdString());
    prompter.Limpiar();
    Procesar(v);
    ASSERT_TRUE(Imprimible(v));
    // The object name picks the local table that this window writes.
    const QString tabla = v->objectName() == QStringLiteral("Form_RPT_CuadreTaqTF")
                              ? QStringLiteral("rpt_resultadostaqs")
                              : QStringLiteral("rpt_resultadoscarreras");
    const QList<QVariantMap> antes = Local(tabla);
    ASSERT_EQ(antes.size(), 2);

    // A day after the business day is refused with a validation box. The print button stays, and
    // the two stored rows stay untouched.
    Fechas(v, kManana);
    Procesar(v);
    EXPECT_EQ(Cajas(), (QList<Mensaje>{{QStringLiteral(" La fecha debe ser menor ó igual a las ventas registradas"),
                                        QStringLiteral("Validación de Datos"), Icono::Error}}));
    EXPECT_TRUE(Imprimible(v));
    EXPECT_EQ(Local(tabla), antes);
  }
}

TEST_F(VentanasReporte, ResultsWindowsShowTheirRowsAndNothingFoundHidesPrinting) {
  auto* taq = Abrir<Form_RPT_CuadreTaqTF>();
  auto* car = Abrir<Form_RPT_ResultadosCarreras>();
  EXPECT_EQ(taq->windowTitle(), QStringLiteral("CUADRE POR TAQUILLA "));
  EXPECT_EQ(car->windowTitle(), QStringLiteral("REPORTE RESULTADOS POR CARRERA "));
  const auto bs = [](double x) { return FormatoMoneda(x, QStringLiteral("BS")); };

  Fechas(taq, kAyer);
  Procesar(taq);
  // kAyer is read from the archive. T1 shows 240 - 150 - 0 = 90 and T2 shows 60 - 0 - 90 = -30, as
  // in ResultsReportsTest.
  EXPECT_EQ(Grilla(taq), QStringList({QStringList{"T1", bs(240), bs(150), bs(0), bs(90)}.join(u'|'),
                                      QStringList{"T2", bs(60), bs(0), bs(90), bs(-30)}.join(u'|')}));
  Clic(taq, QStringLiteral("boton_Impresion"));
  ASSERT_NE(RPT_Jugadas::Abierto(), nullptr);
  EXPECT_EQ(RPT_Jugadas::Abierto()->Tipo(), kReporteResultadosTaq);
  delete RPT_Jugadas::Abierto();

  // The per-race window runs with its default date and finds two races.
  Procesar(car);
  EXPECT_EQ(Grilla(car).size(), 2);
  Clic(car, QStringLiteral("boton_Impresion"));
  ASSERT_NE(RPT_Jugadas::Abierto(), nullptr);
  EXPECT_EQ(RPT_Jugadas::Abierto()->Tipo(), kReporteResultadosCarreras);
  EXPECT_EQ(RPT_Jugadas::Abierto()->Tabla(), QStringLiteral("rpt_resultadoscarreras"));

  // The day before the stored totals begin: the group sold nothing.
  Fechas(car, kAntier);
  // A day with no sales gives the "no records" box, hides printing and empties the per-race table.
  Procesar(car);
  EXPECT_EQ(Cajas(), QList<Mensaje>{kSinRegistros});
  EXPECT_FALSE(Imprimible(car));
  EXPECT_EQ(Cuantas(DbLocal(), QStringLiteral("rpt_resultadoscarreras")), 0);
}

TEST_F(VentanasReporte, TheGameBoxOffersTheGamesThenTodosAndItsFocusWithdrawsThePrintButton) {
  auto* car = Abrir<Form_RPT_ResultadosCarreras>();
  Procesar(car);
  ASSERT_TRUE(Imprimible(car));
  // The per-race window reads the currency names again whenever the box gets the focus.
  EjecutarSql(Db(), QStringLiteral("UPDATE monedas SET moneda = 'VES' WHERE id_moneda = 1"));
  auto* caja = W<QComboBox>(car, QStringLiteral("Combo_SelJuego"));
  Enfocar(caja);
  QStringList lista;
  for (int i = 0; i < caja->count(); ++i) lista << caja->itemText(i);
  EXPECT_EQ(lista, QStringList({"TABLA DINAMICA", "TABLA FIJA", "LOS PUESTOS", "TODOS"}));
  EXPECT_FALSE(Imprimible(car));
  EXPECT_EQ(W<QLabel>(car, QStringLiteral("Label_Moneda_0"))->text(), QStringLiteral("VES"));

  // Picked with the mouse, the game stays in the box and the run is for that game alone.
  ClicEnLista(caja, QStringLiteral("TABLA FIJA"));
  EXPECT_EQ(caja->currentText(), QStringLiteral("TABLA FIJA"));
  Procesar(car);
  // A run for TABLA FIJA alone keeps only race 2, and the game is stored on the row.
  const QList<QVariantMap> filas = Local(QStringLiteral("rpt_resultadoscarreras"));
  ASSERT_EQ(filas.size(), 1);
  EXPECT_EQ(filas[0]["carrera"].toInt(), 2);
  EXPECT_EQ(filas[0]["juego"], "TABLA FIJA");
  EXPECT_TRUE(Imprimible(car));
}

TEST_F(VentanasReporte, EachReportWindowKeepsTheCurrencyItsLabelsShow) {
  auto* ventas = Abrir<Form_RPT_Ventas>();
  auto* taq = Abrir<Form_RPT_CuadreTaqTF>();
  // The sales window's label writes the shared moneda_activa, but the per-window window still runs
  // in the currency its own labels show.
  QTest::mouseClick(W(ventas, QStringLiteral("Label_Moneda_1")), Qt::LeftButton);
  EXPECT_EQ(estado->moneda_activa, 2);
  // The per-window report's labels still show bolívares chosen: it runs in bolívares.
  Procesar(taq);
  const QList<QVariantMap> filas = Local(QStringLiteral("rpt_resultadostaqs"));
  ASSERT_EQ(filas.size(), 2);
  // 230 is T1's business-day sales in BS, as in the first per-window case of ResultsReportsTest.
  EXPECT_EQ(filas[0]["jugado"].toDouble(), 230);
  Procesar(ventas);
  // The sales window runs in dollars, and its first row has the business day's 7.
  EXPECT_EQ(Local(QStringLiteral("rpt_diario")).value(0)["venta"].toDouble(), 7);
}

TEST_F(VentanasReporte, VoidLogWindowListsEachAmountInItsOwnCurrencyAndPrintsKindTwo) {
  auto* v = Abrir<Form_Bitacora>();
  EXPECT_EQ(v->windowTitle(), QStringLiteral("BOLETOS ELIMINADOS "));
  // The void log has no game box.
  EXPECT_EQ(v->findChild<QComboBox*>(QStringLiteral("Combo_SelJuego")), nullptr);
  Fechas(v, kAntier, kHoy);
  Procesar(v);
  EXPECT_TRUE(prompter.cajas.isEmpty());
  const QStringList grilla = Grilla(v);
  ASSERT_EQ(grilla.size(), 5);
  EXPECT_TRUE(grilla[0].startsWith(QStringLiteral("14-03-2026|10:16:00|X-16|T2|SUP|MOTIVO 16|ANULADO|")));
  // Each entry's amount is formatted in its own currency: a dollar row and a BS row appear in the
  // same grid.
  EXPECT_TRUE(grilla[3].endsWith(QStringLiteral("|$9.50"))) << grilla[3].toStdString();
  EXPECT_TRUE(grilla[2].endsWith(u'|' + FormatoMoneda(20, QStringLiteral("BS")))) << grilla[2].toStdString();
  EXPECT_EQ(Cuantas(DbLocal(), QStringLiteral("rpt_bitacora")), 5);

  // The void log prints as kReporteBitacoraTickets under its own title.
  Clic(v, QStringLiteral("boton_Impresion"));
  ASSERT_NE(RPT_Jugadas::Abierto(), nullptr);
  EXPECT_EQ(RPT_Jugadas::Abierto()->Tipo(), kReporteBitacoraTickets);
  EXPECT_EQ(RPT_Jugadas::Abierto()->Documento()->titulo, QStringLiteral("TICKETS ELIMINADOS"));

  // A reversed range finds nothing, hides printing and empties rpt_bitacora.
  Fechas(v, kHoy, kAntier);
  Procesar(v);
  EXPECT_EQ(Cajas(), QList<Mensaje>{kSinRegistros});
  EXPECT_FALSE(Imprimible(v));
  EXPECT_EQ(Cuantas(DbLocal(), QStringLiteral("rpt_bitacora")), 0);
}

TEST_F(VentanasReporte, TheReportsMenuOpensEachWindowOnceAndKeepsTheToolbar) {
  // The configuration is loaded into the shared state before the menu is built over it.
  estado->configuracion = LeerConfiguracion(Db());
  Form_MenuPrincipal menu(*estado);
  menu.show();
  const struct {
    const char* accion;
    const char* ventana;
    QString titulo;
  } entradas[] = {{"diario_menu_tf", "Form_RPT_Ventas", "Resumen Venta "},
                  {"tf_porTaquilla", "Form_RPT_CuadreTaqTF", "CUADRE POR TAQUILLA "},
                  {"rctf_admin_menu", "Form_RPT_ResultadosCarreras", "REPORTE RESULTADOS POR CARRERA "},
                  {"te_menu", "Form_Bitacora", "BOLETOS ELIMINADOS "}};
  // The second round triggers every action again. The final count of four sub-windows shows that
  // an open window is brought forward rather than opened twice.
  for (int vuelta = 0; vuelta < 2; ++vuelta) {
    for (const auto& e : entradas) {
      SCOPED_TRACE(e.accion);
      menu.findChild<QAction*>(QString::fromLatin1(e.accion))->trigger();
      // Each action must leave its own window as the active sub-window, with its title.
      QMdiSubWindow* activa = menu.Area()->activeSubWindow();
      ASSERT_NE(activa, nullptr);
      EXPECT_EQ(activa->widget()->objectName(), QString::fromLatin1(e.ventana));
      EXPECT_EQ(activa->widget()->windowTitle(), e.titulo);
    }
  }
  EXPECT_EQ(menu.Area()->subWindowList().size(), 4);
  // Opening the report windows must not hide the main toolbar.
  EXPECT_TRUE(menu.findChild<QToolBar*>(QStringLiteral("Toolbar1"))->isVisible());
  EXPECT_TRUE(prompter.cajas.isEmpty()) << prompter.Textos().join(u'\n').toStdString();
}

// A nightly export or another window may fill the same local table between a window's run and
// its print button: the viewer shows the window's own report all the same.
TEST_F(VentanasReporte, ThePrintButtonShowsTheWindowsOwnRunWhateverAnotherRunWroteSince) {
  auto* v = Abrir<Form_RPT_Ventas>();
  Fechas(v, kAntier, kHoy);
  Clic(v, QStringLiteral("Bton_Procesar"));
  const QList<QVariantMap> propias = Local(QStringLiteral("rpt_diario"));
  ASSERT_EQ(propias.size(), 3);

  // A foreign row is written straight into rpt_diario between the window's run and its print.
  ReemplazarFilas(DbLocal(), {QStringLiteral("rpt_diario"), {QStringLiteral("ch"), QStringLiteral("venta")},
                              {{QStringLiteral("OTRA CORRIDA"), 1}}});
  // Printing must show exactly the window's three rows and none of the foreign one.
  Clic(v, QStringLiteral("boton_Impresion"));
  ASSERT_NE(RPT_Jugadas::Abierto(), nullptr);
  const DocumentoReporte* doc = RPT_Jugadas::Abierto()->Documento();
  ASSERT_NE(doc, nullptr);
  int detalles = 0;
  for (const LineaReporte& l : doc->lineas) {
    if (l.tipo != TipoLinea::Detalle) continue;
    ++detalles;
    for (const CeldaReporte& c : l.celdas) EXPECT_NE(c.texto, QStringLiteral("OTRA CORRIDA"));
  }
  EXPECT_EQ(detalles, 3);
  // After printing, rpt_diario again holds the window's own three rows in their order.
  const QList<QVariantMap> ahora = Local(QStringLiteral("rpt_diario"));
  ASSERT_EQ(ahora.size(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ahora[i].value("ch"), propias[i].value("ch"));
  EXPECT_TRUE(prompter.cajas.isEmpty()) << prompter.Textos().join(u'\n').toStdString();
}
