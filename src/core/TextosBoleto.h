#pragma once
// A ticket's stored codes as the screens say them: lists and grids show words, never the code.
#include <QString>

namespace velmora {

// "VENDIDO", "GANADOR POR PAGAR", "GANADOR PAGADO", "RETIRADO PAGADO", "RETIRADO POR PAGAR",
// "EMPATE POR PAGAR"; an unknown code is shown as its number.
QString TextoEstatus(int estatus);

// The currency label of id_moneda, as FormatoMoneda takes it: "BS" or "$".
QString EtiquetaDe(int moneda);

}  // namespace velmora
