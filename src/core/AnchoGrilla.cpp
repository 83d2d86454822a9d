#include "core/AnchoGrilla.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

namespace velmora {
namespace {

void Repartir(QTableView* grid) {
  QHeaderView* h = grid->horizontalHeader();
  auto* vista = static_cast<QAbstractItemView*>(grid);  // sizeHintForColumn is public there
  QList<int> anchos;
  int total = 0;
  int visibles = 0;
  for (int c = 0; c < h->count(); ++c) {
    const int ancho = h->isSectionHidden(c) ? 0 : std::max(vista->sizeHintForColumn(c), h->sectionSizeHint(c));
    anchos << ancho;
    total += ancho;
    if (!h->isSectionHidden(c)) ++visibles;
  }
  if (visibles == 0) return;
  // What is left of the width goes to every column alike; a grid too narrow for its texts
  // scrolls rather than cutting them.
  const int sobra = std::max(0, grid->viewport()->width() - total);
  int resto = sobra % visibles;
  for (int c = 0; c < h->count(); ++c) {
    if (h->isSectionHidden(c)) continue;
    h->resizeSection(c, anchos[c] + sobra / visibles + (resto > 0 ? 1 : 0));
    if (resto > 0) --resto;
  }
}

// Spreads the columns again whenever the grid's visible area changes size.
class Repartidor : public QObject {
 public:
  static constexpr const char* kNombre = "repartidor_columnas";
  explicit Repartidor(QTableView* grid) : QObject(grid), grid_(grid) {
    setObjectName(QLatin1String(kNombre));
    grid->viewport()->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Resize) Repartir(grid_);
    return false;
  }

 private:
  QTableView* grid_;
};

}  // namespace

void LlenarAncho(QTableView* grid) {
  if (!grid->findChild<QObject*>(QLatin1String(Repartidor::kNombre), Qt::FindDirectChildrenOnly)) new Repartidor(grid);
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  grid->horizontalHeader()->setStretchLastSection(false);
  Repartir(grid);
}

}  // namespace velmora
