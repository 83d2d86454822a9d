#pragma once
// Sends a payment receipt out through the route the print settings choose.
#include "printing/PrintSettings.h"
#include "settlement/TicketCheck.h"

namespace velmora {

struct Instalacion;
struct ReciboCobro;

// Whether a payment prints its receipt: the group asks for receipts and printing is on.
bool ImprimeRecibo(int ticketCobro, const ConfImpresion& conf);

// The receipt of the payment's kind. Throws ErrorImpresion when the port, queue or printer
// fails; the ticket is already paid by then.
void ImprimirRecibo(ConfImpresion& conf, const Instalacion& inst, ClaseCobro clase, const ReciboCobro& r);

}  // namespace velmora
