#pragma once
// The line a selling window keeps in view while its tickets would go out unprinted: no print
// settings (no file, or one that cannot be read) or printing switched off. A box per sale
// would be clicked away; a line stays until the settings are put right.
#include <QString>

#include "printing/PrintSettings.h"

class QLabel;
class QWidget;

namespace velmora {

// What the line says; empty while tickets print.
QString AvisoSinImpresora(const ConfImpresion& conf);

// The line, named Label_SinImpresora, hidden while there is nothing to say.
QLabel* CrearAvisoImpresora(QWidget* padre);
void MostrarAvisoImpresora(QLabel* linea, const ConfImpresion& conf);

}  // namespace velmora
