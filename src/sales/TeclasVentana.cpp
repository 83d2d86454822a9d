/*
 * Maps a ticket-window button's object name to its function key, looked up in a fixed table built
 * once on first call. A name not in the table yields an empty QKeySequence.
 */
#include "sales/TeclasVentana.h"

#include <QHash>

namespace velmora {

QKeySequence TeclaDe(const QString& boton) {
  static const QHash<QString, Qt::Key> teclas{
      {QStringLiteral("Command3"), Qt::Key_F2},          {QStringLiteral("Command6"), Qt::Key_F3},
      {QStringLiteral("Command2"), Qt::Key_F4},          {QStringLiteral("boton_cobrar"), Qt::Key_F7},
      {QStringLiteral("boton_cuadrefinal"), Qt::Key_F8}, {QStringLiteral("Boton_Buscar"), Qt::Key_F9},
      {QStringLiteral("boton_pantallacliente"), Qt::Key_F11},
  };
  const auto t = teclas.constFind(boton);
  return t == teclas.constEnd() ? QKeySequence() : QKeySequence(*t);
}

}  // namespace velmora
