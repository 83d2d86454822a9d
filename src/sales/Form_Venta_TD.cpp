/*
 * A bare ticket window holding the application state; closing it emits cerrado before Qt's own
 * close handling runs.
 */
#include "sales/Form_Venta_TD.h"

#include <QCloseEvent>

#include "session/AppState.h"

namespace velmora {

Form_Venta_TD::Form_Venta_TD(AppState& estado, QWidget* parent) : QWidget(parent), estado_(estado) {
  setObjectName(QStringLiteral("Form_Venta_TD"));
  setWindowTitle(QStringLiteral("VELMORA"));
}

Form_Venta_TD::~Form_Venta_TD() = default;

void Form_Venta_TD::closeEvent(QCloseEvent* e) {
  emit cerrado();
  QWidget::closeEvent(e);
}

}  // namespace velmora
