#pragma once
// The columns of a race's horse row (carreras) that hold one game and currency: withdrawn,
// limit, quota state (and the state the sale checks again after the clerk's Yes) and value.
// The sale, the values panel and the race monitor read a horse through them.
#include <QString>

namespace velmora {

struct ColumnasCaballo {
  QString retirado, limite, estado, estadoRecheck, valor;
};
ColumnasCaballo ColumnasDe(int juego, int moneda);

}  // namespace velmora
