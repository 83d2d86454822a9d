/*
 * Prints CR LF-separated text line by line on a page surface and normalises printer names.
 */
#include "printing/PagePrinting.h"

#include <QPrinterInfo>

#include "printing/PageSurface.h"

namespace velmora {

void ImprimirTexto(SuperficiePagina& s, const QString& texto, [[maybe_unused]] int a, [[maybe_unused]] int b) {
  if (texto.isEmpty()) return;
  // A lone LF is not a separator and stays inside its line.
  for (const QString& linea : texto.split(QStringLiteral("\r\n"))) s.Linea(linea);
}

QString NombreImpresora(const QString& entrada) { return entrada.section(u',', 0, 0).toUpper(); }

QString Impresora() { return NombreImpresora(QPrinterInfo::defaultPrinterName()); }

}  // namespace velmora
