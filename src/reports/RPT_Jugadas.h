#pragma once
// The report viewer "JUGADAS DEL DIA": one shared window that opens the template of the report
// kind, reads the local table the preparing window filled, and shows the paginated report in a
// print preview (page navigation, zoom) with printing on the system printer and export to PDF
// and to an Excel workbook.
#include <QPrinter>
#include <QWidget>
#include <memory>
#include <optional>

#include "reports/ReportDocument.h"

class QAction;
class QLabel;
class QPrintPreviewWidget;

namespace velmora {

struct AppState;

class RPT_Jugadas : public QWidget {
  Q_OBJECT
 public:
  // Shows the viewer with the report of estado.tipo_reporte over `tabla` (the table just
  // filled; empty = the template's first layout). An open viewer comes to the front and
  // shows the new report in place of the one it showed.
  static RPT_Jugadas* Mostrar(AppState& estado, const QString& tabla = QString());
  // The same for a report made in memory rather than read from a local table.
  static RPT_Jugadas* MostrarDocumento(AppState& estado, DocumentoReporte documento);
  // The open viewer, or nullptr.
  static RPT_Jugadas* Abierto();

  ~RPT_Jugadas() override;

  bool TieneReporte() const { return documento_.has_value(); }
  const DocumentoReporte* Documento() const { return documento_ ? &*documento_ : nullptr; }
  int Tipo() const { return tipo_; }
  const QString& Tabla() const { return tabla_; }
  int Paginas() const;
  int PaginaActual() const;

  // The toolbar's exports, with the file chosen by the caller. False when nothing was written
  // (the user has been told why).
  bool ExportarPdf(const QString& ruta);
  bool ExportarXlsx(const QString& ruta);

 private:
  RPT_Jugadas(AppState& estado, int tipo, QString tabla);
  static RPT_Jugadas* Traer(AppState& estado);
  void Construir();
  // Form_Load: template, parameters, rows, preview. A failure leaves the window empty.
  void Cargar();
  void Pintar(QPrinter* impresora);
  void ActualizarNavegacion();
  void ImprimirEnImpresora();
  void PedirArchivo(const QString& titulo, const QString& extension, const QString& filtro,
                    bool (RPT_Jugadas::*exportar)(const QString&));
  // The load failed: the window stays open without a report and says why.
  void SinReporte(const QString& texto);

  AppState& estado_;
  int tipo_;
  QString tabla_;
  std::optional<DocumentoReporte> documento_;
  std::optional<DocumentoReporte> dado_;  // a report made in memory, shown as it is
  std::unique_ptr<PaginadoReporte> paginado_;
  QPrinter impresoraVista_;
  QPrintPreviewWidget* crViewer_ = nullptr;
  QLabel* pagina_ = nullptr;
  QList<QAction*> conReporte_;  // enabled only while a report is shown
};

}  // namespace velmora
