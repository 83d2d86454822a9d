#pragma once
// A report written as an Excel workbook (one sheet): the page header's texts, the column
// captions, then every line with numbers kept as numbers in the column's number format.
#include <QByteArray>
#include <QString>
#include <optional>

namespace velmora {

struct DocumentoReporte;

// The workbook's bytes; throws ErrorArchivo (naming `ruta`) when it could not be made.
QByteArray XlsxDeReporte(const DocumentoReporte& doc, const QString& ruta);

// Writes the file, whole or not at all; returns the reason when it could not.
std::optional<QString> ExportarXlsx(const DocumentoReporte& doc, const QString& ruta);

}  // namespace velmora
