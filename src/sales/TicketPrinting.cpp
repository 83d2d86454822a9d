/*
 * Prints a sold ticket only when the setting impresion is 1. A raw route sends the bytes built for
 * the ticket's game to the configured port, and any other route draws that game's page on a page
 * surface.
 */
#include "sales/TicketPrinting.h"

#include "core/Codes.h"
#include "core/InstallSettings.h"
#include "printing/PageSurface.h"
#include "printing/PrintRoute.h"
#include "sales/TicketDocuments.h"

namespace velmora {

void ImprimirBoleto(ConfImpresion& conf, const Instalacion& inst, const BoletoImpreso& b) {
  if (conf.impresion != 1) return;
  const bool puestos = b.juego == kLosPuestos;
  if (ElegirRuta(conf) == Ruta::Raw) {
    EnviarRaw(puestos ? RawBoletoPuestos(b, inst.escpos) : RawBoletoTabla(b, inst.escpos), conf.puerto, inst);
    return;
  }
  auto superficie = AbrirSuperficiePagina(inst);
  if (puestos)
    PaginaBoletoPuestos(*superficie, b);
  else
    PaginaBoletoTabla(*superficie, b);
}

}  // namespace velmora
