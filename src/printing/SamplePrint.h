#pragma once
// A short ticket-like test page, printed from the settings to check a printer: the building
// blocks of the sale ticket on either route, with the barcode on the page route when asked.
#include <QByteArray>
#include <QString>

#include "core/InstallSettings.h"
#include "printing/PrintSettings.h"

namespace velmora {

class SuperficiePagina;

inline const QString kBoletoMuestra = QStringLiteral("40107000001");

QByteArray DocumentoMuestraRaw(const QString& boleto);
void PaginaMuestra(SuperficiePagina& s, const ConfImpresion& conf, const QString& boleto);

// Prints the sample through the route the settings choose (resolving "WINDOWS:" in conf as
// every document does). False when printing is off. Throws ErrorImpresion.
bool ImprimirMuestra(ConfImpresion& conf, const Instalacion& inst, const QString& boleto = kBoletoMuestra);

}  // namespace velmora
