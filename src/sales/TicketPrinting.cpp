#include "sales/TicketPrinting.h"

#include "core/InstallSettings.h"
#include "printing/PageSurface.h"
#include "printing/PrintRoute.h"
#include "sales/TicketDocuments.h"

namespace velmora {

void ImprimirBoletoTabla(ConfImpresion& conf, const Instalacion& inst, const BoletoImpreso& b) {
  if (conf.impresion != 1) return;
  if (ElegirRuta(conf) == Ruta::Raw) {
    EnviarRaw(RawBoletoTabla(b), conf.puerto, inst);
    return;
  }
  auto superficie = AbrirSuperficiePagina(inst);
  PaginaBoletoTabla(*superficie, b);
}

}  // namespace velmora
