#pragma once
// Picks an entry of a combo box as a user does with the mouse: the click into the box gives it
// the focus (which rebuilds the lists that are rebuilt then), the list opens, and a click on
// the entry's own rectangle in the list's viewport chooses it.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora::test {

inline void ClicEnLista(QComboBox* caja, const QString& texto) {
  ASSERT_NE(caja, nullptr);
  QWidget* ventana = caja->window();
  ventana->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(ventana));
  caja->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  caja->showPopup();
  QAbstractItemView* lista = caja->view();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(lista->window()));
  const int i = caja->findText(texto);
  ASSERT_GE(i, 0) << texto.toStdString() << " is not in the list";
  const QRect r = lista->visualRect(lista->model()->index(i, caja->modelColumn()));
  ASSERT_TRUE(r.isValid());
  // The list ignores a release that comes sooner than a double-click after it opened.
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  QTest::mouseMove(lista->viewport(), r.center());
  QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
  QTest::qWait(50);
  EXPECT_FALSE(lista->window()->isVisible()) << "the list stayed open";
}

}  // namespace velmora::test
