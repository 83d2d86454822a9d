#pragma once
// Two small pieces every form uses on its controls: the object name the tests and the
// screens' documented names find a control by, and a background colour on the control alone.
#include <QColor>
#include <QString>
#include <QWidget>

namespace velmora {

// Gives a new control its name and hands it back: Nombrado(new QLabel(...), "Label_estado").
template <typename T>
T* Nombrado(T* w, const QString& nombre) {
  w->setObjectName(nombre);
  return w;
}

// The colour applies to the widget itself only, not to the boxes and buttons inside it.
inline void Fondo(QWidget* w, const QColor& fondo, const QColor& texto = QColor()) {
  QString css = QStringLiteral("background-color: %1;").arg(fondo.name());
  if (texto.isValid()) css += QStringLiteral(" color: %1;").arg(texto.name());
  w->setStyleSheet(QStringLiteral("#%1 { %2 }").arg(w->objectName(), css));
}

}  // namespace velmora
