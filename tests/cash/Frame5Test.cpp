/*
 * Drives Frame5, the sales-and-payments list of the ticket window, through real button clicks
 * against a seeded day of tickets, then reads the grid back as text. The fixture sells Tabla
 * Dinámica and Los Puestos tickets for one window and currency, plus tickets no list here may
 * show. It then builds an AppState and a Frame5 inside a shown parent widget. The game is read
 * through a lambda at each press, so a test switches lists by changing juego before clicking.
 * Command19 loads the sales list, Command1 the payments list and Command20 hides the frame; the
 * scripted prompter records message boxes instead of showing them.
 */
#include <QAbstractItemModel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

#include "CashFixture.h"
#include "Pantalla.h"
#include "ScriptedPrompter.h"
#include "cash/Frame5.h"
#include "core/Centering.h"
#include "core/Formats.h"
#include "core/GuardiaVentana.h"
#include "core/Reloj.h"
#include "session/AppState.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// The window's Tabla Dinámica and Los Puestos tickets in bolívares in every state, and
// tickets beside them no list of this window may show.
class ListasEnPantalla : public DiaDeCaja {
 public:
  void SetUp() override {
    DiaDeCaja::SetUp();
    if (HasFatalFailure()) return;
    // Place codes 2 and 3.5 get a text; code 9, used by B7 below, gets none, and that alone keeps
    // B7 out of the Los Puestos sales list.
    Insertar(Db(), QStringLiteral("tipo_puestos"), {{"id_ref", 2}, {"tipop", "GANADOR"}});
    Insertar(Db(), QStringLiteral("tipo_puestos"), {{"id_ref", 3.5}, {"tipop", "1P 2N"}});
    const QString t = QStringLiteral("taq1");
    // Tabla Dinámica, oldest first.
    Vender({kHoy, 1, 1, 1, t, 0, 30, 0, {{"caballo", 2}, {"tablas", 3}}});
    // Status 2 here and status 3 on B4 are the only statuses the payments lists keep; statuses 0,
    // 1, 4 and 5 appear in the sales lists only.
    Vender({kHoy, 2, 1, 1, t, 2, 12.5, 100, {{"caballo", 5}, {"grupo", "G7"}}});
    Vender({kHoy, 2, 1, 1, t, 1, 20, 50, {{"caballo", 6}, {"tablas", 2}}});
    // No tablas is given for B4 and B5, and the list shows 1 for both.
    Vender({kHoy, 3, 1, 1, t, 3, 10, 10, {{"caballo", 1}}});
    Vender({kHoy, 3, 1, 1, t, 4, 10, 10, {{"caballo", 4}}});
    // Los Puestos, oldest first; code 9 has no text.
    Vender({kHoy, 1, 3, 1, t, 0, 20, 0, {{"caballo", 3}, {"puesto", 2}, {"tablas", 0}, {"hora", QTime(10, 0)}}});
    Vender({kHoy, 1, 3, 1, t, 2, 15, 40, {{"caballo", 7}, {"puesto", 9}, {"tablas", 0}, {"hora", QTime(10, 5)}}});
    Vender({kHoy, 2, 3, 1, t, 5, 10, 30, {{"caballo", 2}, {"puesto", 3.5}, {"tablas", 0}, {"hora", QTime(11, 0)}}});
    Vender({kHoy, 2, 3, 1, t, 3, 10, 10, {{"caballo", 8}, {"puesto", 3.5}, {"tablas", 0}, {"hora", QTime(11, 30)}}});
    // Other currency, other window, other game, and the archive.
    Vender({kHoy, 1, 1, 2, t, 2, 7, 70, {{"caballo", 9}}});
    Vender({kHoy, 1, 3, 2, t, 2, 7, 70, {{"caballo", 9}, {"puesto", 2}}});
    Vender({kHoy, 1, 1, 1, QStringLiteral("taq2"), 2, 8, 80, {{"caballo", 9}}});
    Vender({kHoy, 1, 2, 1, t, 2, 9, 90, {{"caballo", 9}}});
    // Written to the archive table on the previous day, so no list of today shows it.
    Vender({kAyer, 1, 1, 1, t, 2, 6, 60, {{"caballo", 9}}}, QStringLiteral("ventas"));

    Instalacion inst;
    inst.central = Central();
    estado = std::make_unique<AppState>(inst, prompter, reloj);
    estado->sesion.usuario = t;
    ventana = std::make_unique<QWidget>();
    ventana->resize(1000, 700);
    // The frame is parented to ventana, which deletes it. The lambda reads juego at each press
    // rather than once here.
    frame = new Frame5(
        *estado, guardia, [this] { return juego; }, ventana.get());
    ventana->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
  }
  void TearDown() override {
    // ventana goes first because it deletes the frame, which refers to *estado. Resetting estado
    // first would leave a live frame pointing at a destroyed state.
    ventana.reset();
    estado.reset();
    DiaDeCaja::TearDown();
  }

  // Widgets are found by object name, so renaming one inside Frame5 breaks these lookups.
  QTableView* Grid() { return frame->findChild<QTableView*>(QStringLiteral("DataGrid2")); }
  void Clic(const QString& nombre) { QTest::mouseClick(frame->findChild<QPushButton*>(nombre), Qt::LeftButton); }
  // Reads each cell's display text row by row, so comparisons see exactly what the clerk sees,
  // with money already formatted.
  QList<QStringList> Filas() {
    QList<QStringList> filas;
    const QAbstractItemModel* m = Grid()->model();
    for (int r = 0; r < m->rowCount(); ++r) {
      QStringList f;
      for (int c = 0; c < m->columnCount(); ++c) f << m->index(r, c).data().toString();
      filas << f;
    }
    return filas;
  }

  ScriptedPrompter prompter;
  RelojFijo reloj{QDateTime(kHoy, QTime(14, 0))};
  GuardiaVentana guardia;
  std::unique_ptr<AppState> estado;
  std::unique_ptr<QWidget> ventana;
  Frame5* frame = nullptr;
  int juego = 1;
};

// Short names for the two alignments the columns use: centred, and right-aligned with vertical
// centring.
constexpr Qt::Alignment C = Qt::AlignCenter;
constexpr Qt::Alignment R = Qt::AlignRight | Qt::AlignVCenter;

}  // namespace

TEST_F(ListasEnPantalla, EachListShowsItsColumnsAndTheWindowsOwnTicketsNewestFirst) {
  // Each list starts with the ticket's code, says states in words and amounts in money.
  const auto M = [](double monto) { return FormatoMoneda(monto, QStringLiteral("BS")); };
  // The Los Puestos sales and payments lists share these headers and alignments; only their rows
  // differ.
  const QStringList pt{" BOLETO ", " CARRERA ", " CAB ", " PUESTO ", " MONTO ", " HORA ", " ESTATUS ", " COBRADO "};
  const QList<Qt::Alignment> alPt{C, C, C, C, C, R, C, R};
  const struct {
    const char* lista;
    int juego;
    const char* boton;
    QStringList titulos;
    QList<Qt::Alignment> alineacion;
    QList<QStringList> filas;
  } casos[] = {
      {"VerCuadroVentaT",
       1,
       "Command19",
       {" BOLETO ", " CARRERA ", " CABALLO ", " TABLAS ", " MONTO ", " FECHA ", " CH "},
       {C, C, C, C, R, C, C},
       {{"B5", "3", "4", "1", M(10), "2027-01-07", "G1"},
        {"B4", "3", "1", "1", M(10), "2027-01-07", "G1"},
        {"B3", "2", "6", "2", M(20), "2027-01-07", "G1"},
        {"B2", "2", "5", "1", M(12.5), "2027-01-07", "G7"},
        {"B1", "1", "2", "3", M(30), "2027-01-07", "G1"}}},
      {"VerPagosT: paid prizes and refunds only",
       1,
       "Command1",
       {" BOLETO ", " CARRERA ", " CABALLO ", " TABLAS ", " MONTO ", " COBRADO "},
       {C, C, C, C, R, C},
       {{"B4", "3", "1", "1", M(10), M(10)}, {"B2", "2", "5", "1", M(12.5), M(100)}}},
      {"VerCuadroVentaPT: a code without text is left out",
       3,
       "Command19",
       pt,
       alPt,
       {{"B9", "2", "8", "1P 2N", M(10), "11:30:00", "RETIRADO PAGADO", M(10)},
        {"B8", "2", "2", "1P 2N", M(10), "11:00:00", "EMPATE POR PAGAR", M(30)},
        {"B6", "1", "3", "GANADOR", M(20), "10:00:00", "VENDIDO", M(0)}}},
      {"VerCuadroPagosPT: the code itself",
       3,
       "Command1",
       pt,
       alPt,
       {{"B9", "2", "8", "3.5", M(10), "11:30:00", "RETIRADO PAGADO", M(10)},
        {"B7", "1", "7", "9", M(15), "10:05:00", "GANADOR PAGADO", M(40)}}},
  };
  frame->Mostrar();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.lista);
    // Set before the click because the frame asks for the game through the lambda when the button
    // is pressed.
    juego = c.juego;
    Clic(QString::fromLatin1(c.boton));
    const QAbstractItemModel* m = Grid()->model();
    // ASSERT ends this case on a column-count mismatch, so the header loop below never indexes
    // past titulos or alineacion.
    ASSERT_EQ(m->columnCount(), c.titulos.size());
    for (int col = 0; col < c.titulos.size(); ++col) {
      EXPECT_EQ(m->headerData(col, Qt::Horizontal).toString(), c.titulos[col]) << col;
      // Every row of a column carries that column's alignment through TextAlignmentRole, not just
      // the header.
      for (int r = 0; r < m->rowCount(); ++r)
        EXPECT_EQ(m->index(r, col).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), c.alineacion[col]) << col;
    }
    // Rows come newest first: B5 down to B1 in Tabla Dinámica, B9 down to B6 in Los Puestos.
    EXPECT_EQ(Filas(), c.filas);
    ExpectLlenaSinCortar(Grid());
    // Cells are read-only; only the first cell is probed.
    EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
  }
  // None of the four loads raised a message box.
  EXPECT_TRUE(prompter.cajas.isEmpty());
}

TEST_F(ListasEnPantalla, TheOtherCurrencyAppearsOnlyOnceTheWindowTurnsToIt) {
  frame->Mostrar();
  Clic(QStringLiteral("Command1"));
  // A second press reloads rather than appends: still only the two paid rows, B4 and B2.
  Clic(QStringLiteral("Command1"));
  EXPECT_EQ(Filas().size(), 2);
  // moneda_activa is read at press time, not when it changes.
  estado->moneda_activa = 2;
  // A change of currency does not refresh the list on screen; the next press does.
  EXPECT_EQ(Filas().size(), 2);
  Clic(QStringLiteral("Command1"));
  // Only B10 matches game 1, this window and currency 2, and its amounts carry the dollar label.
  EXPECT_EQ(Filas(), (QList<QStringList>{{"B10", "1", "9", "1", FormatoMoneda(7, QStringLiteral("$")),
                                          FormatoMoneda(70, QStringLiteral("$"))}}));
}

TEST_F(ListasEnPantalla, NoGameOrAFailedListLeavesTheListOnScreen) {
  EXPECT_FALSE(frame->isVisible());
  frame->Mostrar();
  EXPECT_TRUE(frame->isVisible());
  const int dpi = frame->logicalDpiX();
  // The expected rectangle is built with the same twips conversion at the frame's own DPI, so the
  // check holds on any screen.
  EXPECT_EQ(frame->geometry(), QRect(TwipsAPixeles(1920, dpi), TwipsAPixeles(720, dpi), TwipsAPixeles(7215, dpi),
                                     TwipsAPixeles(6255, dpi)));
  Clic(QStringLiteral("Command1"));
  const QList<QStringList> pagos = Filas();
  ASSERT_EQ(pagos.size(), 2);

  // With no game, both buttons do nothing and say nothing, and the payments rows stay.
  juego = 0;
  Clic(QStringLiteral("Command19"));
  Clic(QStringLiteral("Command1"));
  EXPECT_EQ(Filas(), pagos);
  // Column 5 still reads COBRADO, the payments header; the sales list has FECHA there, so the
  // press did not swap the headers either.
  EXPECT_EQ(Grid()->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral(" COBRADO "));
  EXPECT_TRUE(prompter.cajas.isEmpty());

  juego = 1;
  // Renaming the sales table makes the next read fail without touching its data.
  EjecutarSql(Db(), QStringLiteral("RENAME TABLE ma_principal TO ma_fuera"));
  Clic(QStringLiteral("Command19"));
  EXPECT_EQ(Filas(), pagos);
  EXPECT_EQ(Grid()->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral(" COBRADO "));
  // Exactly one box for the failed read, and the frame stays open after it.
  ASSERT_EQ(prompter.cajas.size(), 1);
  EXPECT_EQ(prompter.cajas[0].texto, QStringLiteral("NO SE PUDO LEER LA LISTA DE VENTAS. INTENTE NUEVAMENTE "));
  EXPECT_EQ(prompter.cajas[0].titulo, QStringLiteral("VENTAS Y PAGOS"));
  EXPECT_TRUE(frame->isVisible());

  // The window is still usable: the next press, with the table back, loads the list.
  EjecutarSql(Db(), QStringLiteral("RENAME TABLE ma_fuera TO ma_principal"));
  Clic(QStringLiteral("Command19"));
  EXPECT_EQ(Filas().size(), 5);

  // Command20 only hides the frame; its grid keeps the loaded rows.
  Clic(QStringLiteral("Command20"));
  EXPECT_FALSE(frame->isVisible());
  // Shown again, it keeps the list it showed.
  frame->Mostrar();
  EXPECT_EQ(Filas().size(), 5);
}
