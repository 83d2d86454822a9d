/*
 * Returns the five horse-row column names for one game and currency. The kTablaFija game and every
 * other game each have their own first-currency and second-currency sets.
 */
#include "domain/HorseColumns.h"

#include "core/Codes.h"

namespace velmora {

ColumnasCaballo ColumnasDe(int juego, int moneda) {
  // Any currency other than kMonedaSegunda takes the first-currency columns.
  const bool dos = moneda == kMonedaSegunda;
  if (juego == kTablaFija) {
    // This is the only set whose recheck column differs from its state column: it is estado2_tf,
    // while the state column is estado_tf2.
    if (dos)
      return {QStringLiteral("retirado_tf2"), QStringLiteral("apuesta_max_tf2"), QStringLiteral("estado_tf2"),
              QStringLiteral("estado2_tf"), QStringLiteral("valor_tf2")};
    return {QStringLiteral("retirado_tf"), QStringLiteral("apuesta_max_tf"), QStringLiteral("estado_tf"),
            QStringLiteral("estado_tf"), QStringLiteral("valor_tf")};
  }
  // Every game other than kTablaFija reads the td columns, whatever its number.
  if (dos)
    return {QStringLiteral("retirado2"), QStringLiteral("apuesta_max_td2"), QStringLiteral("estado_td2"),
            QStringLiteral("estado_td2"), QStringLiteral("valor_td2")};
  return {QStringLiteral("retirado"), QStringLiteral("apuesta_max_td"), QStringLiteral("estado"), QStringLiteral("estado"),
          QStringLiteral("valor_td")};
}

}  // namespace velmora
