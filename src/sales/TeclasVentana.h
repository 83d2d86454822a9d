#pragma once
// The function keys of the ticket window: what a clerk does all day without the mouse.
// F1 stays free for help and F10 for the menu bar.
#include <QKeySequence>
#include <QString>

namespace velmora {

inline constexpr auto kTeclaMonedaLocal = Qt::Key_F5;
inline constexpr auto kTeclaMonedaSegunda = Qt::Key_F6;

// The key of a button of the window by its object name (games F2-F4, COBRAR F7, the day
// summary F8, the lists F9, the customer screen F11); empty for a button without one.
QKeySequence TeclaDe(const QString& boton);

}  // namespace velmora
