#pragma once
// Sends a sold ticket out through the route the print settings choose.
#include "printing/PrintSettings.h"

namespace velmora {

struct Instalacion;
struct BoletoImpreso;

// Prints when the settings say so. Throws ErrorImpresion when the port, queue or printer
// fails; the ticket is already stored by then.
// The ticket of its game: the table-game ticket or the Los Puestos one.
void ImprimirBoleto(ConfImpresion& conf, const Instalacion& inst, const BoletoImpreso& b);

}  // namespace velmora
