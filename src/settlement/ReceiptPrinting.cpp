/*
 * Decides whether a payment prints its receipt and sends it either as raw bytes to the configured
 * port or onto a page surface.
 */
#include "settlement/ReceiptPrinting.h"

#include "core/InstallSettings.h"
#include "printing/PageSurface.h"
#include "printing/PrintRoute.h"
#include "settlement/ReceiptDocuments.h"

namespace velmora {

// Both values must be exactly 1; anything else in either, such as 0 or 2, means no receipt.
bool ImprimeRecibo(int ticketCobro, const ConfImpresion& conf) { return ticketCobro == 1 && conf.impresion == 1; }

void ImprimirRecibo(ConfImpresion& conf, const Instalacion& inst, ClaseCobro clase, const ReciboCobro& r) {
  const bool puestos = clase == ClaseCobro::Puestos;
  if (ElegirRuta(conf) == Ruta::Raw) {
    EnviarRaw(puestos ? RawReciboPuestos(r) : RawReciboTabla(r), conf.puerto, inst);
    return;
  }
  auto superficie = AbrirSuperficiePagina(inst);
  if (puestos)
    PaginaReciboPuestos(*superficie, r);
  else
    PaginaReciboTabla(*superficie, r);
}

}  // namespace velmora
