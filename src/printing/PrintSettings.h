#pragma once
// The four print settings of this PC, shared by every window for the whole session.
#include <QString>

namespace velmora {

struct ConfImpresion {
  QString puerto;     // "LPT1:".."LPT10:", "COM1:".."COM10:", "WINDOWS:", "WINDOWS2:", or a printer path
  int impresion = 0;  // 1 = print
  int codbarras = 0;  // 1 = barcode on page-route sale tickets
  int tamletra = 0;   // body font size on the page route
};

}  // namespace velmora
