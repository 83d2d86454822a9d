#pragma once
// What a screen must look like to whoever reads it: grids filled edge to edge with no text cut.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QHeaderView>
#include <QTabBar>
#include <algorithm>
#include <QTableView>

namespace velmora::test {

// Every column at least as wide as its caption and its widest cell, and the columns together
// exactly as wide as the grid's visible area when their texts leave room (else it scrolls).
inline void ExpectLlenaSinCortar(QTableView* grid) {
  ASSERT_NE(grid, nullptr);
  QHeaderView* h = grid->horizontalHeader();
  int total = 0;
  for (int c = 0; c < h->count(); ++c) {
    if (h->isSectionHidden(c)) continue;
    const int ancho = grid->columnWidth(c);
    EXPECT_GE(ancho, static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(c)) << "column " << c << " cuts a cell";
    EXPECT_GE(ancho, h->sectionSizeHint(c)) << "column " << c << " cuts its caption";
    total += ancho;
  }
  EXPECT_GE(total, grid->viewport()->width());
  if (total > grid->viewport()->width()) {
    int justo = 0;
    for (int c = 0; c < h->count(); ++c)
      if (!h->isSectionHidden(c))
        justo += std::max(static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(c), h->sectionSizeHint(c));
    EXPECT_EQ(total, justo) << "columns wider than their texts in a grid that scrolls";
  }
}

}  // namespace velmora::test

namespace velmora::test {

// Every button and tab a user may need lies wholly inside each widget around it up to the
// window top, so nothing is cut off or out of reach on a screen of top's size.
inline void ExpectTodoAlAlcance(QWidget* top) {
  ASSERT_NE(top, nullptr);
  const auto dentro = [top](QWidget* w, QRect r, const QString& nombre) {
    for (QWidget* a = w; a && a != top; a = a->parentWidget()) {
      QWidget* padre = a->parentWidget();
      if (!padre) break;
      r.translate(a->pos());
      EXPECT_TRUE(padre == top ? top->rect().contains(r) : padre->rect().contains(r))
          << nombre.toStdString() << " cut off by " << padre->objectName().toStdString() << " (" << r.x() << ','
          << r.y() << ' ' << r.width() << 'x' << r.height() << " in " << padre->width() << 'x' << padre->height()
          << ')';
    }
  };
  for (QAbstractButton* b : top->findChildren<QAbstractButton*>())
    if (b->isVisibleTo(top) && b->isVisible()) dentro(b, b->rect(), b->objectName() + u' ' + b->text());
  for (QTabBar* t : top->findChildren<QTabBar*>())
    if (t->isVisible())
      for (int i = 0; i < t->count(); ++i) dentro(t, t->tabRect(i), QStringLiteral("tab ") + t->tabText(i));
}

}  // namespace velmora::test
