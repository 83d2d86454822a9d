#pragma once
// Where a document goes: raw bytes to a port, device, printer queue or file, or a page drawn
// on the system printer (or a PDF file when the installation says so).
#include <QByteArray>
#include <QString>
#include <memory>

#include "core/InstallSettings.h"
#include "printing/PrintSettings.h"

namespace velmora {

class SuperficiePagina;

enum class Ruta { Raw, Pagina };

// "WINDOWS:" becomes, in conf itself and so for the rest of the session, the raw path of the
// default printer on this PC: "\\" + PC name + "\" + printer name (normalised as Impresora
// does). "WINDOWS2:" is the page route; anything else is raw.
Ruta ElegirRuta(ConfImpresion& conf, const QString& nombrePc, const QString& impresoraPorDefecto);
// The same with this PC's host name and default printer.
Ruta ElegirRuta(ConfImpresion& conf);

// Writes the document in one go and closes the output. `puerto`:
//  - "LPTn:" / "COMn:": the device mapped in inst.puertos, else /dev/usb/lp{n-1} / /dev/ttyS{n-1};
//  - "\\HOST\PRINTER": a raw job to that CUPS queue (lp -d PRINTER -o raw);
//  - anything else: a file path, created or truncated.
// Devices are opened without blocking and every wait is bounded. A terminal device gets the
// bytes unchanged: raw, 8N1, no flow control, at the port's speed in inst.velocidades (9600
// when not listed). Throws ErrorImpresion.
void EnviarRaw(const QByteArray& bytes, const QString& puerto, const Instalacion& inst);

// The queue part of EnviarRaw, with the wait for lp to finish given in milliseconds.
void EnviarAColaRaw(const QByteArray& bytes, const QString& impresora, int esperaMs);

// A fresh surface for one page-route document: a new PDF file in inst.carpetaImpresion when
// that is set, else the system default printer. Throws ErrorImpresion when there is none.
std::unique_ptr<SuperficiePagina> AbrirSuperficiePagina(const Instalacion& inst);

}  // namespace velmora
