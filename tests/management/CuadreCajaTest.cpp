/*
 * Checks the cash balance list of the management window. The list has one row per window that sold
 * the chosen game in the chosen race range, then a blank row, a dashes row and a Total row.
 * Procesar types the game and both race boxes and clicks process, and Filas reads each row's six
 * cells joined by '|'. A failing query raises one retry box and leaves the list empty.
 */
#include <gtest/gtest.h>
#include <QTreeWidget>

#include "GerenciaFixture.h"

using namespace velmora;
using namespace velmora::test;

namespace {

class CuadreCajaTest : public DiaGerencia {
 public:
  // Every row of the balance list: the window (or closing text) and its five amounts.
  QStringList Filas() {
    QStringList out;
    auto* lista = W<QTreeWidget>(QStringLiteral("ListView2"));
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
      QStringList celdas;
      for (int c = 0; c < 6; ++c) celdas << lista->topLevelItem(i)->text(c);
      while (!celdas.isEmpty() && celdas.last().isEmpty()) celdas.removeLast();
      out << celdas.join(u'|');
    }
    return out;
  }
  void Procesar(const QString& juego, const QString& desde = {}, const QString& hasta = {}) {
    Poner(QStringLiteral("Combo6"), juego);
    Poner(QStringLiteral("Combo_Carreras2"), desde);
    Poner(QStringLiteral("Combo_Carreras3"), hasta);
    Clic(QStringLiteral("Command3"));
  }
};

}  // namespace

// Worked example for T2 over the whole day: 30+20+25+1234.56 = 1309.56 sold, 25 paid and 20 owed.
// The fourth amount is 1309.56-25-20 = 1264.56 and the fifth is 1309.56-25 = 1284.56, leaving out
// what is still owed.
TEST_F(CuadreCajaTest, OneRowPerWindowThenTheTotalsOfTheAmountsThemselves) {
  // An amount above a thousand: re-reading "Bs.S1.234,56" as a number would spoil the total.
  Boleto({{"taquilla", "T2"}, {"carrera", 1}, {"monto", 1234.56}});
  struct {
    const char* que;
    QString juego, desde, hasta;
    QStringList filas;
  } casos[] = {
      {"the whole day",
       "TABLA DINAMICAS",
       "",
       "",
       {"T1|Bs.S220,00|Bs.S10,00|Bs.S40,00|Bs.S170,00|Bs.S210,00",
        "T2|Bs.S1.309,56|Bs.S25,00|Bs.S20,00|Bs.S1.264,56|Bs.S1.284,56", "", "------------------",
        "Total:|Bs.S1.529,56|Bs.S35,00|Bs.S60,00|Bs.S1.434,56|Bs.S1.494,56"}},
      {"race 2 only",
       "TABLA DINAMICAS",
       "02",
       "02",
       {"T1|Bs.S160,00|Bs.S10,00|Bs.S40,00|Bs.S110,00|Bs.S150,00",
        "T2|Bs.S50,00|Bs.S25,00|Bs.S20,00|Bs.S5,00|Bs.S25,00", "", "------------------",
        "Total:|Bs.S210,00|Bs.S35,00|Bs.S60,00|Bs.S115,00|Bs.S175,00"}},
      {"from race 2 to the last race of the day",
       "TABLA DINAMICAS",
       "02",
       "",
       {"T1|Bs.S160,00|Bs.S10,00|Bs.S40,00|Bs.S110,00|Bs.S150,00",
        "T2|Bs.S75,00|Bs.S25,00|Bs.S20,00|Bs.S30,00|Bs.S50,00", "", "------------------",
        "Total:|Bs.S235,00|Bs.S35,00|Bs.S60,00|Bs.S140,00|Bs.S200,00"}},
      // A tie still to pay is owed, as in the day summary and the per-window report.
      {"Los Puestos",
       "PUESTO",
       "",
       "",
       {"T1|Bs.S80,00|Bs.S0,00|Bs.S160,00|Bs.S-80,00|Bs.S80,00", "T2|Bs.S15,00|Bs.S0,00|Bs.S0,00|Bs.S15,00|Bs.S15,00",
        "", "------------------", "Total:|Bs.S95,00|Bs.S0,00|Bs.S160,00|Bs.S-65,00|Bs.S95,00"}},
      {"a game no window sold",
       "TABLA FIJA",
       "03",
       "03",
       {"", "------------------", "Total:|Bs.S0,00|Bs.S0,00|Bs.S0,00|Bs.S0,00|Bs.S0,00"}},
  };
  Abrir();
  EXPECT_EQ(Lista(QStringLiteral("Combo6")), QStringList({"TABLA DINAMICAS", "TABLA FIJA", "PUESTO", "TODOS"}));
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    Procesar(c.juego, c.desde, c.hasta);
    EXPECT_EQ(Filas(), c.filas);
  }
  // Dollars: the rows and their total in the dollar format.
  Clic(QStringLiteral("Label_Moneda_1"));
  // In dollars only T1's ticket 6, 7 in race 2, counts, so T1 is the one window row.
  Procesar(QStringLiteral("TABLA DINAMICAS"));
  EXPECT_EQ(Filas(), QStringList({"T1|$7.00|$0.00|$0.00|$7.00|$7.00", "", "------------------",
                                  "Total:|$7.00|$0.00|$0.00|$7.00|$7.00"}));
  EXPECT_TRUE(prompter.cajas.isEmpty());
}

TEST_F(CuadreCajaTest, AnEmptyGameIsRefusedAndAFailureAsksToTryAgain) {
  Abrir();
  // An empty game is refused with one error box.
  Procesar(QString());
  ASSERT_EQ(prompter.cajas.size(), 1);
  EXPECT_EQ(prompter.cajas[0].texto, QStringLiteral("Debe seleccionar un juego"));
  EXPECT_EQ(prompter.cajas[0].titulo, QStringLiteral("Verificar datos"));
  EXPECT_EQ(prompter.cajas[0].icono, Icono::Error);

  prompter.Limpiar();
  Sql(QStringLiteral("RENAME TABLE ma_principal TO ma_principal_fuera"));
  Procesar(QStringLiteral("TABLA DINAMICAS"));
  ASSERT_EQ(prompter.cajas.size(), 1);
  EXPECT_EQ(prompter.cajas[0].texto, QStringLiteral("INTENTE NUEVAMENTE "));
  EXPECT_EQ(prompter.cajas[0].titulo, QStringLiteral("ADMINISTRACION DEL SISTEMA"));
  EXPECT_EQ(prompter.cajas[0].icono, Icono::Error);
  // A failed query leaves the list empty, without even the closing rows.
  EXPECT_TRUE(Filas().isEmpty());

  Sql(QStringLiteral("RENAME TABLE ma_principal_fuera TO ma_principal"));
  prompter.Limpiar();
  Procesar(QStringLiteral("TABLA DINAMICAS"));
  // Once restored: T1, T2 and the three closing rows, with no box.
  EXPECT_EQ(Filas().size(), 5);
  EXPECT_TRUE(prompter.cajas.isEmpty());
}
