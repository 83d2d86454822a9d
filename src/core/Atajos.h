#pragma once
// The function keys of a window.
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace velmora {

// A key that works while the focus is anywhere inside the window, so that windows open side
// by side in the main window keep their keys apart.
template <typename F>
QShortcut* Atajo(const QKeySequence& tecla, QWidget* ventana, F&& accion) {
  auto* a = new QShortcut(tecla, ventana);
  a->setContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(a, &QShortcut::activated, ventana, std::forward<F>(accion));
  return a;
}

}  // namespace velmora
