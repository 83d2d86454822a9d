/*
 * Runs the management window's ticket search against the fixture's race day. It checks that the
 * grid, the four totals, the rows copied into the local rpt_jugadas table and the print button
 * agree after each search. Buscar writes every criteria box and clicks search. The helpers then
 * read the grid model, the total boxes, the copied rows in copy order and the button's enabled
 * state. Several tests search twice, checking that a refused or failed search leaves in place what
 * the earlier search showed.
 */
#include <gtest/gtest.h>
#include <QDateEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>

#include "GerenciaFixture.h"
#include "Pantalla.h"
#include "core/Formats.h"
#include "core/Centering.h"
#include "reports/ReportTemplate.h"

using namespace velmora;
using namespace velmora::test;

namespace {

class BusquedaTest : public DiaGerencia {
 public:
  // The defaults ask for all of today's Tabla Dinámica tickets, with every other box at its "all"
  // value, so a case only sets what it narrows.
  struct Criterios {
    QDate fecha = kHoy;
    QString juego = QStringLiteral("TABLA DINAMICAS"), tipo = QStringLiteral("TODOS"), desde = QStringLiteral("TODAS"),
            hasta = QStringLiteral("TODAS"), taquilla = QStringLiteral("TODOS"), caballo = QStringLiteral("TODOS");
  };
  // Writes all seven boxes, defaults included, so no criterion carries over from one search into
  // the next; the texts are typed, not chosen from a list.
  void Buscar(const Criterios& c) {
    W<QDateEdit>(QStringLiteral("DTPicke1"))->setDate(c.fecha);
    Poner(QStringLiteral("Combo7"), c.juego);
    Poner(QStringLiteral("Combo4"), c.tipo);
    Poner(QStringLiteral("Combo1"), c.desde);
    Poner(QStringLiteral("Combo3"), c.hasta);
    Poner(QStringLiteral("Combo2"), c.taquilla);
    Poner(QStringLiteral("Combo5"), c.caballo);
    Clic(QStringLiteral("bton_buscar"));
  }
  QAbstractItemModel* Grilla() { return W<QTableView>(QStringLiteral("DataGrid_Tickets"))->model(); }
  QStringList ColumnaGrilla(int c) {
    QStringList out;
    for (int f = 0; f < Grilla()->rowCount(); ++f) out << Grilla()->index(f, c).data().toString();
    return out;
  }
  // The first four boxes of the total column, in the order VENTA, PAGADO, SALDO and POR PAGAR.
  QStringList Totales() { return Columna(QStringLiteral("Text_datos2_"), 4); }
  bool Imprimible() { return W<QToolButton>(QStringLiteral("Command2"))->isEnabled(); }
  // The tickets copied to the local report database, in copy order (id_rpt), which follows the
  // grid's order.
  QList<QVariantMap> Reporte() {
    return Filas(DbLocal(),
                 QStringLiteral("SELECT numero, boleto, carrera, caballo, tablas, monto, ch, grupo, cobrado, estatus, "
                                "fecha, juego, puesto FROM rpt_jugadas ORDER BY id_rpt"));
  }
};

}  // namespace

// Worked example, whole day: tickets 1, 2, 3, 4, 5, 9 and 10 sell 100+50+30+20+10+60+25 = 295.
// PAGADO 35 is ticket 3's 25 plus refunded ticket 5's 10. POR PAGAR 60 is ticket 2's 40 plus
// refund-due ticket 4's 20. SALDO = 295 - 35 - 60 = 200. In the cases below, choosing a ticket
// type leaves PAGADO and POR PAGAR at 0.
TEST_F(BusquedaTest, TheGridTheTotalsAndTheReportFollowTheCriteria) {
  // A window's archived ticket of the day before.
  Boleto({{"taquilla", "T2"}, {"fecha", kAyer}, {"monto", 70}, {"estatus", 1}, {"cobrado", 100}},
         QStringLiteral("ventas"));
  Criterios todo, cobrados, t2, caballoYTipo, caballo, carrera2, desde2, ayer, ayerT2, empates, empatesTD;
  cobrados.tipo = QStringLiteral("COBRADOS");
  t2.taquilla = QStringLiteral("T2");
  caballoYTipo.caballo = QStringLiteral("02");
  caballoYTipo.tipo = QStringLiteral("POR PAGAR");
  caballo.caballo = QStringLiteral("01");
  carrera2.desde = carrera2.hasta = QStringLiteral("02");
  desde2.desde = QStringLiteral("02");
  ayer.fecha = ayerT2.fecha = kAyer;
  ayerT2.taquilla = QStringLiteral("T2");
  empates.juego = QStringLiteral("PUESTO");
  empates.tipo = empatesTD.tipo = QStringLiteral("EMPATE POR PAGAR");
  struct {
    const char* que;
    Criterios c;
    QStringList numeros;
    QStringList totales;  // VENTA, PAGADO, SALDO, POR PAGAR
  } casos[] = {
      {"the whole day of the game and currency",
       todo,
       {"10", "9", "5", "4", "3", "2", "1"},
       {"295", "35", "200", "60"}},
      {"a ticket type: only its tickets, and SALDO = VENTA", cobrados, {"3"}, {"30", "0", "30", "0"}},
      {"a window restricts all four queries", t2, {"10", "4", "3"}, {"75", "25", "30", "20"}},
      {"a horse and a type", caballoYTipo, {"2"}, {"50", "0", "50", "0"}},
      {"a horse", caballo, {"9", "3", "1"}, {"190", "25", "165", "0"}},
      {"one race", carrera2, {"5", "4", "3", "2", "1"}, {"210", "35", "115", "60"}},
      {"from a race to the last race of the day", desde2, {"10", "5", "4", "3", "2", "1"}, {"235", "35", "140", "60"}},
      {"an earlier day reads the archive", ayer, {"3", "1"}, {"570", "900", "-430", "100"}},
      {"a window restricts the archive too", ayerT2, {"3"}, {"70", "0", "-30", "100"}},
      {"ties to pay in Los Puestos", empates, {"11"}, {"80", "0", "80", "0"}},
      {"ties mean nothing in the table games", empatesTD, {}, {"0", "0", "0", "0"}},
  };
  Abrir();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    // Clears the recorded boxes so the count below covers this search alone.
    prompter.Limpiar();
    Buscar(c.c);
    EXPECT_EQ(ColumnaGrilla(0), c.numeros);
    QStringList dinero;
    // Amounts are formatted here, so negative balances go through the formatter too, e.g.
    // yesterday's 570 sold - 900 paid - 100 owed = -430.
    for (const QString& t : c.totales) dinero << FormatoMoneda(t.toDouble(), QStringLiteral("BS"));
    EXPECT_EQ(Totales(), dinero);
    EXPECT_EQ(Reporte().size(), c.numeros.size());
    // An empty result disables printing and raises exactly one box, the not-found notice; a search
    // with results raises none.
    EXPECT_EQ(Imprimible(), !c.numeros.isEmpty());
    EXPECT_EQ(prompter.cajas.size(), c.numeros.isEmpty() ? 1 : 0);
  }
  // The archive's own codes, not the live table's row of that day.
  Buscar(ayer);
  // Yesterday is read from the ventas archive, whose codes carry V. Its row dated today (888) and
  // the live table's row dated yesterday (777) stay out.
  EXPECT_EQ(ColumnaGrilla(1), QStringList({"B-V-3", "B-V-1"}));
}

TEST_F(BusquedaTest, EachTicketFoundIsCopiedWithItsSearchAndTheGridKeepsItsWidths) {
  Abrir();
  Buscar(Criterios{});
  const QList<QVariantMap> filas = Reporte();
  // The default search lists 10, 9, 5, 4, 3, 2, 1, so index 5 below is ticket 2.
  ASSERT_EQ(filas.size(), 7);
  // Ticket 2: window T1, race 2, horse 2, one table, 50 staked, 40 to pay.
  const QVariantMap f = filas[5];
  EXPECT_EQ(f["numero"].toInt(), 2);
  EXPECT_EQ(f["boleto"].toString(), QStringLiteral("B-M-2"));
  EXPECT_EQ(f["carrera"].toInt(), 2);
  EXPECT_EQ(f["caballo"].toInt(), 2);
  EXPECT_EQ(f["tablas"].toDouble(), 1);
  EXPECT_EQ(f["monto"].toDouble(), 50);
  EXPECT_EQ(f["ch"].toString(), QStringLiteral("T1"));
  EXPECT_EQ(f["grupo"].toString(), QStringLiteral("G1"));
  EXPECT_EQ(f["cobrado"].toDouble(), 40);
  EXPECT_EQ(f["estatus"].toInt(), 1);
  EXPECT_EQ(f["fecha"].toString(), QStringLiteral("2026-03-14"));
  EXPECT_EQ(f["juego"].toString(), QStringLiteral("TABLA DINAMICAS"));
  EXPECT_EQ(f["puesto"].toString(), QString());

  QStringList cabeceras;
  for (int c = 0; c < Grilla()->columnCount(); ++c) cabeceras << Grilla()->headerData(c, Qt::Horizontal).toString();
  // Captions, states and amounts in words and money, in columns that fill the grid unclipped.
  EXPECT_EQ(cabeceras, QStringList({"Nº", "BOLETO", "CARRERA", "CABALLO", "TABLAS", "PUESTO", "MONTO", "COBRADO",
                                    "ESTADO", "TAQUILLA", "GRUPO"}));
  // Ticket 2 again, now in the grid: money columns are formatted, and status 1 is shown as GANADOR
  // POR PAGAR.
  EXPECT_EQ(QStringList({ColumnaGrilla(6)[5], ColumnaGrilla(7)[5], ColumnaGrilla(8)[5], ColumnaGrilla(9)[5]}),
            QStringList({FormatoMoneda(50, QStringLiteral("BS")), FormatoMoneda(40, QStringLiteral("BS")),
                         QStringLiteral("GANADOR POR PAGAR"), QStringLiteral("T1")}));
  ExpectLlenaSinCortar(W<QTableView>(QStringLiteral("DataGrid_Tickets")));
}

TEST_F(BusquedaTest, NothingFoundEmptiesGridTotalsAndReportAndDisablesPrinting) {
  Abrir();
  Buscar(Criterios{});
  ASSERT_TRUE(Imprimible());
  Criterios manana;
  manana.fecha = kHoy.addDays(1);
  // Tomorrow has no tickets, so this empty search follows one that found seven.
  Buscar(manana);
  EXPECT_EQ(Grilla()->rowCount(), 0);
  EXPECT_EQ(Totales(), QStringList(4, FormatoMoneda(0, QStringLiteral("BS"))));
  EXPECT_TRUE(Reporte().isEmpty());
  EXPECT_FALSE(Imprimible());
  ASSERT_EQ(prompter.cajas.size(), 1);
  EXPECT_EQ(prompter.cajas[0].texto, QStringLiteral("No se encontro Ningun registro"));
  EXPECT_EQ(prompter.cajas[0].titulo, QStringLiteral(" Busqueda "));
  EXPECT_EQ(prompter.cajas[0].icono, Icono::Informacion);

  // No game: refused, and nothing else changes.
  Buscar(Criterios{});
  prompter.Limpiar();
  Criterios sinJuego;
  sinJuego.juego.clear();
  // An empty game is refused with one Verificar datos box, and the default search's grid, report
  // copy and print button stay as they were.
  Buscar(sinJuego);
  ASSERT_EQ(prompter.cajas.size(), 1);
  EXPECT_EQ(prompter.cajas[0].texto, QStringLiteral("Debe seleccionar un juego"));
  EXPECT_EQ(prompter.cajas[0].titulo, QStringLiteral("Verificar datos"));
  EXPECT_EQ(Grilla()->rowCount(), 7);
  EXPECT_EQ(Reporte().size(), 7);
  EXPECT_TRUE(Imprimible());
}

TEST_F(BusquedaTest, ThePrintButtonShowsTheTicketsFoundInTheReportViewer) {
  Abrir();
  EXPECT_FALSE(Imprimible());
  // The tie state is offered while the game is Los Puestos.
  EXPECT_FALSE(Lista(QStringLiteral("Combo4")).contains(QStringLiteral("EMPATE POR PAGAR")));
  // Typing PUESTO adds EMPATE POR PAGAR to the type list read on focus.
  Poner(QStringLiteral("Combo7"), QStringLiteral("PUESTO"));
  EXPECT_EQ(Lista(QStringLiteral("Combo4")),
            QStringList({"TODOS", "COBRADOS", "POR PAGAR", "RET PAGADO", "RET POR PAGAR", "EMPATE POR PAGAR"}));
  // Only G1's windows are offered: T9 of G2 and the user VIS are absent.
  EXPECT_EQ(Lista(QStringLiteral("Combo2")), QStringList({"SUP", "T1", "T2", "TODOS"}));

  Criterios t2;
  t2.taquilla = QStringLiteral("T2");
  Buscar(t2);
  ASSERT_TRUE(Imprimible());
  Clic(QStringLiteral("Command2"));
  RPT_Jugadas* visor = RPT_Jugadas::Abierto();
  ASSERT_NE(visor, nullptr);
  EXPECT_EQ(estado->tipo_reporte, kReporteBitacoraTickets);
  ASSERT_TRUE(visor->TieneReporte()) << prompter.Textos().join(u'\n').toStdString();
  EXPECT_EQ(visor->Tabla(), QStringLiteral("rpt_jugadas"));
  QStringList boletos;
  for (const LineaReporte& l : visor->Documento()->lineas)
    if (l.tipo == TipoLinea::Detalle) boletos << l.celdas[0].texto;
  // The report lists T2's tickets as 4, 3, 10 rather than the grid's 10, 4, 3; its last line's
  // fifth cell is 20+30+25 = 75,00.
  EXPECT_EQ(boletos, QStringList({"B-M-4", "B-M-3", "B-M-10"}));
  EXPECT_EQ(visor->Documento()->lineas.last().celdas[4].texto, QStringLiteral("75,00"));
  EXPECT_EQ(visor->Documento()->moneda, QStringLiteral("MONEDA: BS"));
}

TEST_F(BusquedaTest, AFailedSearchChangesNothingAndAFailedCopyStopsPrinting) {
  Abrir();
  Buscar(Criterios{});
  ASSERT_TRUE(Imprimible());

  // Hiding the archive makes a search of yesterday fail with one retry box, while the grid, report
  // and button keep the earlier seven-ticket result.
  Sql(QStringLiteral("RENAME TABLE ventas TO ventas_fuera"));
  prompter.Limpiar();
  Criterios ayer;
  ayer.fecha = kAyer;
  Buscar(ayer);
  ASSERT_EQ(prompter.cajas.size(), 1);
  EXPECT_EQ(prompter.cajas[0].texto, QStringLiteral("INTENTE NUEVAMENTE "));
  EXPECT_EQ(prompter.cajas[0].titulo, QStringLiteral("ADMINISTRACION DEL SISTEMA"));
  EXPECT_EQ(Grilla()->rowCount(), 7);
  EXPECT_EQ(Reporte().size(), 7);
  EXPECT_TRUE(Imprimible());
  Sql(QStringLiteral("RENAME TABLE ventas_fuera TO ventas"));

  // The local report database went away: the grid shows the search, the report cannot.
  EjecutarSql(DbLocal(), QStringLiteral("RENAME TABLE rpt_jugadas TO rpt_jugadas_fuera"));
  prompter.Limpiar();
  Criterios t2;
  t2.taquilla = QStringLiteral("T2");
  // Without the local report table the grid still shows T2's three tickets, but the copy fails:
  // one retry box, and printing is disabled.
  Buscar(t2);
  ASSERT_EQ(prompter.cajas.size(), 1);
  EXPECT_EQ(prompter.cajas[0].texto, QStringLiteral("INTENTE NUEVAMENTE "));
  EXPECT_EQ(Grilla()->rowCount(), 3);
  EXPECT_FALSE(Imprimible());
  EjecutarSql(DbLocal(), QStringLiteral("RENAME TABLE rpt_jugadas_fuera TO rpt_jugadas"));
  // The restored table still holds the earlier seven rows, since the failed copy did not empty it.
  EXPECT_EQ(Reporte().size(), 7);
}
