#pragma once
// The four print settings of this PC, shared by every window for the whole session, and the
// one-line file that keeps them: "PORT",impresion,codbarras,tamletra CR LF.
#include <QString>
#include <optional>

namespace velmora {

struct ConfImpresion {
  QString puerto;     // "LPT1:".."LPT10:", "COM1:".."COM10:", "WINDOWS:", "WINDOWS2:", or a printer path
  int impresion = 0;  // 1 = print
  int codbarras = 0;  // 1 = barcode on page-route sale tickets
  int tamletra = 0;   // body font size on the page route
};

// The file's four fields, or nothing when it is missing, unreadable or not in that form. The
// port is read with or without its quotes.
std::optional<ConfImpresion> LeerArchivoImpresion(const QString& archivo);

// Empties the file and writes the one line. Throws ErrorImpresion when it cannot be written.
void GuardarArchivoImpresion(const QString& archivo, const ConfImpresion& conf);

// The settings a session starts with: those of the file, or, when it cannot be read, nothing
// printed and size 8 until the settings window has saved once.
ConfImpresion ConfImpresionDeInicio(const QString& archivo);

}  // namespace velmora
