// The game boxes keep what the supervisor picks, by mouse or keys, and a run uses what the box
// shows.
#include <gtest/gtest.h>
#include <QLabel>
#include <QTreeWidget>

#include "ClicEnLista.h"
#include "GerenciaFixture.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Adds nothing to DiaGerencia, so every test here runs on that fixture's database and form.
class ListaJuegosTest : public DiaGerencia {};

TEST_F(ListaJuegosTest, AMouseClickOnAGameOfEachConsoleBoxStaysInTheBox) {
  Abrir();
  const QList<std::pair<int, QString>> cajas{
      {0, QStringLiteral("Combo_SelJuego")}, {1, QStringLiteral("Combo6")}, {2, QStringLiteral("Combo7")}};
  // Each box is paired with the SSTab1 page it sits on (0, 1, 2), and that page is shown before
  // the click reaches the box's list.
  for (const auto& [pagina, nombre] : cajas) {
    // Adds the box's name to any failure in this pass of the loop, so the three boxes can be told
    // apart in the log.
    SCOPED_TRACE(nombre.toStdString());
    W<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(pagina);
    auto* caja = W<QComboBox>(nombre);
    ClicEnLista(caja, QStringLiteral("TABLA FIJA"));
    EXPECT_EQ(caja->currentText(), QStringLiteral("TABLA FIJA"));
    // A second pick replaces the first.
    ClicEnLista(caja, QStringLiteral("PUESTO"));
    EXPECT_EQ(caja->currentText(), QStringLiteral("PUESTO"));
  }
}

TEST_F(ListaJuegosTest, DownFromAnEmptyBoxReachesTheFirstGame) {
  Abrir();
  W<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(1);
  auto* caja = W<QComboBox>(QStringLiteral("Combo6"));
  // The box must own keyboard focus in an active window, or the key clicks go nowhere;
  // processEvents lets the focus change settle before the box is read.
  caja->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(caja->window()));
  caja->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  // ASSERT, not EXPECT: if the box did not start empty, Down would move from another item and
  // neither expected text would hold.
  ASSERT_EQ(caja->currentText(), QString());
  QTest::keyClick(caja, Qt::Key_Down);
  // From the empty box Down lands on the first game, TABLA DINAMICAS, and a second Down moves to
  // the next, TABLA FIJA.
  EXPECT_EQ(caja->currentText(), QStringLiteral("TABLA DINAMICAS"));
  QTest::keyClick(caja, Qt::Key_Down);
  EXPECT_EQ(caja->currentText(), QStringLiteral("TABLA FIJA"));
}

TEST_F(ListaJuegosTest, TheBalanceRunsForTheGamePickedWithTheMouse) {
  Abrir();
  W<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(1);
  ClicEnLista(W<QComboBox>(QStringLiteral("Combo6")), QStringLiteral("TABLA FIJA"));
  Clic(QStringLiteral("Command3"));
  // An empty prompter.cajas means no message box came up; if one did, its texts are joined with
  // '|' into the failure message.
  EXPECT_TRUE(prompter.cajas.isEmpty()) << prompter.Textos().join(u'|').toStdString();
  auto* lista = W<QTreeWidget>(QStringLiteral("ListView2"));
  // Only SUP sold Tabla Fija in bolívares today.
  ASSERT_GE(lista->topLevelItemCount(), 1);
  EXPECT_EQ(lista->topLevelItem(0)->text(0), QStringLiteral("SUP"));
  // indexOf returns -1 when the text is absent, so this only asks that Label_Rango name the picked
  // game somewhere in its text.
  EXPECT_NE(W<QLabel>(QStringLiteral("Label_Rango"))->text().indexOf(QStringLiteral("JUEGO: TABLA FIJA")), -1);
}

TEST_F(ListaJuegosTest, TheMonitorOpensOnTheGameOfId1WhateverItsSpelling) {
  // The rename comes before Abrir so the box is filled from the changed row, whose spelling now
  // differs from the TABLA DINAMICAS the other tests see.
  Sql(QStringLiteral("UPDATE juegos SET juego = 'TABLA DINAMICA' WHERE id_juego = 1"));
  Abrir();
  EXPECT_EQ(W<QComboBox>(QStringLiteral("Combo_SelJuego"))->currentText(), QStringLiteral("TABLA DINAMICA"));
  form->actualizar_ventas();
  // Race 2 of the fixture: 100 + 50 + 30 + 20 + 10 in Tabla Dinámica, bolívares, every window.
  EXPECT_NE(Texto(QStringLiteral("Text_TotalBs")), QString());
  // Searching for "210" leaves the currency prefix and decimals open; the check above rules out an
  // empty total first.
  EXPECT_NE(Texto(QStringLiteral("Text_TotalBs")).indexOf(QStringLiteral("210")), -1)
      << Texto(QStringLiteral("Text_TotalBs")).toStdString();
}

}  // namespace
