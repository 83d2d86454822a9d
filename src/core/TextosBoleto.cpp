/*
 * Turns a ticket's stored status code and currency id into the words and labels that screens and
 * tickets show.
 */
#include "core/TextosBoleto.h"

#include "core/Codes.h"

namespace velmora {

QString TextoEstatus(int estatus) {
  switch (estatus) {
    case kVendido:
      return QStringLiteral("VENDIDO");
    case kGanador:
      return QStringLiteral("GANADOR POR PAGAR");
    case kPremioPagado:
      return QStringLiteral("GANADOR PAGADO");
    case kRetiroPagado:
      return QStringLiteral("RETIRADO PAGADO");
    case kRetirado:
      return QStringLiteral("RETIRADO POR PAGAR");
    case kEmpate:
      return QStringLiteral("EMPATE POR PAGAR");
  }
  // A code that matches no case falls out of the switch and is shown as its decimal number, so 9
  // becomes "9".
  return QString::number(estatus);
}

QString EtiquetaDe(int moneda) {
  // Any id other than kMonedaLocal, not only the second currency, is labelled "$".
  return moneda == kMonedaLocal ? QStringLiteral("BS") : QStringLiteral("$");
}

}  // namespace velmora
