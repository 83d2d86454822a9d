/*
 * Types texts holding quotes and SQL keywords into every box the management window turns into a
 * query condition: the search boxes, the sales monitor's window and race boxes, and the cash
 * balance's game and race range. Each such entry must find nothing, raise no retry box and leave
 * the ticket and archive tables with the same row counts. A window really named O'HARA shows that
 * a quote inside a value still matches that exact value.
 */
#include <gtest/gtest.h>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeWidget>

#include "GerenciaFixture.h"
#include "Pantalla.h"
#include "core/Formats.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// A quoted text that would make a condition always true if pasted unquoted into SQL; kBorrado
// would end the statement and drop ma_principal.
const QString kInyeccion = QStringLiteral("' OR '1'='1");
const QString kBorrado = QStringLiteral("1'; DROP TABLE ma_principal; --");

class InjectionTest : public DiaGerencia {
 public:
  int FilasGrilla() { return W<QTableView>(QStringLiteral("DataGrid_Tickets"))->model()->rowCount(); }
  int FilasCuadre() { return W<QTreeWidget>(QStringLiteral("ListView2"))->topLevelItemCount(); }
  // Every box of the search at its "all" value, the game chosen.
  void SinCriterios() {
    Poner(QStringLiteral("Combo7"), QStringLiteral("TABLA DINAMICAS"));
    for (const char* caja : {"Combo4", "Combo2", "Combo5"}) Poner(QString::fromLatin1(caja), QStringLiteral("TODOS"));
    for (const char* caja : {"Combo1", "Combo3"}) Poner(QString::fromLatin1(caja), QStringLiteral("TODAS"));
  }
};

}  // namespace

TEST_F(InjectionTest, TextsTurnedIntoConditionsMatchLiterallyAndChangeNothing) {
  // A window whose name holds a quote is found by that name, and only it.
  Usuario(QStringLiteral("O'HARA"), QStringLiteral("1"), QStringLiteral("Taquilla"), QStringLiteral("G1"));
  // O'HARA's single ticket: race 2, horse 4, 12 bolívares.
  Boleto({{"taquilla", "O'HARA"}, {"caballo", 4}, {"monto", 12}});
  // Row counts taken before any search and compared at the end.
  const int tickets = Cuantas(Db(), QStringLiteral("ma_principal"));
  const int archivo = Cuantas(Db(), QStringLiteral("ventas"));
  Abrir();

  struct {
    const char* caja;
    QString texto;
  } busquedas[] = {
      {"Combo2", kInyeccion},
      {"Combo2", kBorrado},
      {"Combo1", kInyeccion},
      {"Combo3", kInyeccion},
      {"Combo5", kInyeccion},
      {"Combo5", kBorrado},
      {"Combo7", QStringLiteral("TABLA DINAMICAS") + kInyeccion},
      {"Combo4", QStringLiteral("COBRADOS") + kInyeccion},
  };
  for (const auto& b : busquedas) {
    SCOPED_TRACE(std::string(b.caja) + " = " + b.texto.toStdString());
    SinCriterios();
    // A race range needs its first race for the last one to count.
    if (QString::fromLatin1(b.caja) == QStringLiteral("Combo3")) Poner(QStringLiteral("Combo1"), QStringLiteral("01"));
    Poner(QString::fromLatin1(b.caja), b.texto);
    prompter.Limpiar();
    Clic(QStringLiteral("bton_buscar"));
    EXPECT_EQ(FilasGrilla(), 0);
    // Each search finds nothing and raises only the not-found notice, never a retry box.
    EXPECT_EQ(prompter.Textos(), QStringList({"No se encontro Ningun registro"}));
  }
  SinCriterios();
  Poner(QStringLiteral("Combo2"), QStringLiteral("O'HARA"));
  Clic(QStringLiteral("bton_buscar"));
  EXPECT_EQ(FilasGrilla(), 1);
  // The first total, VENTA, is the single ticket's 12.
  EXPECT_EQ(Texto(QStringLiteral("Text_datos2_0")), FormatoMoneda(12, QStringLiteral("BS")));

  // The monitor's window box and the typed race.
  Poner(QStringLiteral("Combo_Taquilla"), kInyeccion);
  // The monitor refresh is called directly after the window text is typed.
  form->actualizar_ventas();
  EXPECT_EQ(Columna(QStringLiteral("Text_MontoBsf_"), 5), QStringList(5, QString()));
  EXPECT_EQ(Texto(QStringLiteral("Text_TotalBs")), QStringLiteral("Bs.S0,00"));
  Poner(QStringLiteral("Combo_Taquilla"), QStringLiteral("O'HARA"));
  form->actualizar_ventas();
  // Only the fourth horse row shows 12, O'HARA's bet on horse 4; the other rows show 0.
  EXPECT_EQ(Columna(QStringLiteral("Text_MontoBsf_"), 5), QStringList({"0", "0", "0", "12", "0"}));
  QLineEdit* carrera = W<QComboBox>(QStringLiteral("Combo_Carreras"))->lineEdit();
  carrera->selectAll();
  // The race is typed key by key; a race text with a quote leaves the horse column empty.
  QTest::keyClicks(carrera, QStringLiteral("2") + kInyeccion);
  EXPECT_EQ(Columna(QStringLiteral("Text_Caballo_"), 5), QStringList(5, QString()));

  // The cash balance's race range and game.
  for (const auto& [caja, texto] : {std::pair{"Combo_Carreras2", kInyeccion},
                                    {"Combo_Carreras3", kBorrado},
                                    {"Combo6", QStringLiteral("TABLA DINAMICAS") + kInyeccion}}) {
    SCOPED_TRACE(caja);
    Poner(QStringLiteral("Combo6"), QStringLiteral("TABLA DINAMICAS"));
    Poner(QStringLiteral("Combo_Carreras2"), QStringLiteral("01"));
    Poner(QStringLiteral("Combo_Carreras3"), QStringLiteral("03"));
    Poner(QString::fromLatin1(caja), texto);
    Clic(QStringLiteral("Command3"));
    EXPECT_EQ(FilasCuadre(), 3);  // only the closing rows: no window matched
  }

  // Unchanged counts and no retry box: every text was matched as a value and no query failed.
  EXPECT_EQ(Cuantas(Db(), QStringLiteral("ma_principal")), tickets);
  EXPECT_EQ(Cuantas(Db(), QStringLiteral("ventas")), archivo);
  EXPECT_TRUE(prompter.Textos().filter(QStringLiteral("INTENTE")).isEmpty());
}
