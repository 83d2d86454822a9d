#pragma once
// A report made from its template layout and the rows of its local table: the lines it shows
// (group headings, details, subtotals, grand total), then paginated and drawn on any paged
// device: the viewer's preview, the system printer or a PDF file.
#include <QDateTime>
#include <QPageLayout>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantMap>
#include <optional>

#include "reports/ReportTemplate.h"

class QPainter;
class QPagedPaintDevice;

namespace velmora {

struct FilasLocales {
  QStringList columnas;  // every column of the table, in table order
  QList<QVariantMap> filas;
};

// Reads the layout's table in the layout's order (grouping first). Throws ErrorBD when the
// table cannot be read, ErrorPlantilla when the layout names a column the table lacks.
FilasLocales LeerFilasReporte(const QSqlDatabase& local, const DisenoReporte& d);

// A value as its column shows it.
QString FormatoCelda(const QVariant& valor, const ColumnaReporte& c);

struct CeldaReporte {
  QString texto;
  std::optional<double> numero;  // numeric columns keep the number for the spreadsheet
};

enum class TipoLinea { Grupo, Detalle, Subtotal, Total, SinRegistros };

struct LineaReporte {
  TipoLinea tipo = TipoLinea::Detalle;
  QString rotulo;              // group heading, "Subtotal ..." or "TOTAL GENERAL"
  QList<CeldaReporte> celdas;  // one per column (empty texts where a total line has none)
  bool continuacion = false;   // the rest of the row above, in its columns shown whole
};

struct DocumentoReporte {
  QString casa, titulo, subtitulo, periodo;
  // Under the period: the currency of its amounts, and when and by whom it was printed.
  QString moneda, impreso;
  bool horizontal = false;
  QList<ColumnaReporte> columnas;
  QList<LineaReporte> lineas;
};

// The lines of a report. casa is the betting house named on every page.
DocumentoReporte ArmarDocumento(const DisenoReporte& d, const FilasLocales& filas,
                                const QList<ParametroReporte>& parametros, const QString& casa);

// Names the report's currency (empty: a report whose amounts each carry their own) and its
// printing: the moment and the user.
void FirmarDocumento(DocumentoReporte& doc, const QString& moneda, const QDateTime& cuando, const QString& usuario);

// Letter paper in the layout's orientation with the report's margins.
QPageLayout DisposicionPagina(const DocumentoReporte& doc);

// The pages of a document on a page layout; every measure is in points of the page.
class PaginadoReporte {
 public:
  PaginadoReporte(const DocumentoReporte& doc, const QPageLayout& disposicion);

  int Paginas() const { return static_cast<int>(inicios_.size()); }
  // Draws page n (from 0) with the painter's origin at the top left of the printable area.
  void DibujarPagina(QPainter& p, int pagina) const;

 private:
  const DocumentoReporte& doc_;
  QList<LineaReporte> lineas_;  // the document's lines with the rows shown whole split in lines
  double ancho_ = 0, alto_ = 0;
  QList<double> x_, anchos_;
  QList<int> inicios_;  // first line of each page
  int lineasPorPagina_ = 1;
};

// Every page on a printer or PDF device. Returns false when the device cannot be painted.
bool Imprimir(const DocumentoReporte& doc, QPagedPaintDevice& dispositivo);

// The document of a report kind as the viewer opens it: the kind's template from the folder,
// the viewer's two parameters, the layout of `tabla` (empty: the template's first) over the
// local table's rows. *tablaUsada, when given, receives the table the layout reads. Throws
// ErrorPlantilla (NoEncontrada() for a missing template) and ErrorBD.
DocumentoReporte DocumentoDeReporte(const QString& carpetaPlantillas, int tipo, const QString& tabla,
                                    const QSqlDatabase& local, const QString& casa, QString* tablaUsada = nullptr);

// The document as the bytes of a PDF file; nothing when it could not be drawn.
std::optional<QByteArray> PdfDeReporte(const DocumentoReporte& doc);

// The same for rows made in memory (a report that keeps no local table): `filas` holds the
// layout's columns, already in the order to print.
DocumentoReporte DocumentoDeFilas(const QString& carpetaPlantillas, int tipo, const FilasLocales& filas,
                                  const QString& casa);

// Writes the document as a PDF file, whole or not at all; returns the reason when it could not.
std::optional<QString> EscribirPdf(const DocumentoReporte& doc, const QString& ruta);

}  // namespace velmora
