/*
 * Implements the single report viewer. A process-wide guarded pointer holds the one open window.
 * The static entry points create it or bring it forward, then reload it with a new report kind and
 * table, or with a document given in memory. Cargar builds the document from the template and the
 * local table, or copies the given one. It then signs the document with the report currency, the
 * time and the user, sets the page layout on the preview printer, paginates and repaints. The
 * toolbar actions are enabled only after all of that succeeds. The preview, the printer dialog and
 * both exports draw on the same loaded document, and each does nothing while none is loaded.
 */
#include "reports/RPT_Jugadas.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Codes.h"
#include "core/LocalDb.h"
#include "core/Sql.h"
#include "reports/ReportTemplate.h"
#include "reports/XlsxExport.h"
#include "session/AppState.h"

namespace velmora {
namespace {

const QString kTituloVisor = QStringLiteral("JUGADAS DEL DIA");
const QString kSinPlantilla =
    QStringLiteral("El archivo de reporte no se encuentra, restáurelo de los discos de instalación");

// QPointer becomes null when the window is deleted on close, so the next Traer builds a fresh
// window instead of using a dangling one.
QPointer<RPT_Jugadas>& Instancia() {
  static QPointer<RPT_Jugadas> visor;
  return visor;
}

// The hourglass for as long as the report loads, back to normal before any box is shown.
class RelojDeArena {
 public:
  RelojDeArena() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~RelojDeArena() { Quitar(); }
  // The activo_ flag makes a second call, or the destructor after an early Quitar, restore the
  // cursor only once. This keeps the application's override-cursor stack balanced.
  void Quitar() {
    if (activo_) QApplication::restoreOverrideCursor();
    activo_ = false;
  }

 private:
  bool activo_ = true;
};

}  // namespace

RPT_Jugadas* RPT_Jugadas::Abierto() {
  return Instancia().data();
}

RPT_Jugadas* RPT_Jugadas::Traer(AppState& estado) {
  RPT_Jugadas* visor = Instancia();
  if (!visor) {
    // The constructor only builds the controls. The callers set the kind and the source and then
    // call Cargar.
    visor = new RPT_Jugadas(estado, estado.tipo_reporte, QString());
    Instancia() = visor;
  }
  // A minimised window is restored first; otherwise raise and activate would leave it on the
  // taskbar.
  if (visor->isMinimized()) visor->showNormal();
  visor->show();
  visor->raise();
  visor->activateWindow();
  return visor;
}

RPT_Jugadas* RPT_Jugadas::Mostrar(AppState& estado, const QString& tabla) {
  // A supervisor who prepares another report must see that one, not the one already open.
  RPT_Jugadas* visor = Traer(estado);
  visor->tipo_ = estado.tipo_reporte;
  visor->tabla_ = tabla;
  // The in-memory document is dropped so that Cargar reads the table rather than showing a
  // document given earlier.
  visor->dado_.reset();
  visor->Cargar();
  return visor;
}

RPT_Jugadas* RPT_Jugadas::MostrarDocumento(AppState& estado, DocumentoReporte documento) {
  RPT_Jugadas* visor = Traer(estado);
  visor->tipo_ = estado.tipo_reporte;
  // The table name is cleared so that Tabla() reports no table for a document given in memory.
  visor->tabla_.clear();
  visor->dado_ = std::move(documento);
  visor->Cargar();
  return visor;
}

RPT_Jugadas::RPT_Jugadas(AppState& estado, int tipo, QString tabla)
    : QWidget(nullptr, Qt::Window),
      estado_(estado),
      tipo_(tipo),
      tabla_(std::move(tabla)),
      impresoraVista_(QPrinter::HighResolution) {
  setObjectName(QStringLiteral("RPT_Jugadas"));
  setWindowTitle(kTituloVisor);
  // Closing destroys the window, which clears the guarded pointer above.
  setAttribute(Qt::WA_DeleteOnClose);
  // The preview never prints: a PDF device spares it the printer system's questions.
  impresoraVista_.setOutputFormat(QPrinter::PdfFormat);
  Construir();
}

RPT_Jugadas::~RPT_Jugadas() = default;

void RPT_Jugadas::Construir() {
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  raiz->setSpacing(0);
  auto* barra = new QToolBar(this);
  barra->setObjectName(QStringLiteral("barraVisor"));
  barra->setToolButtonStyle(Qt::ToolButtonIconOnly);
  raiz->addWidget(barra);

  crViewer_ = new QPrintPreviewWidget(&impresoraVista_, this);
  crViewer_->setObjectName(QStringLiteral("crViewer"));
  crViewer_->setViewMode(QPrintPreviewWidget::SinglePageView);
  crViewer_->setZoomMode(QPrintPreviewWidget::FitToWidth);
  // The preview stays hidden until the first report loads; Cargar shows it.
  crViewer_->hide();
  raiz->addWidget(crViewer_, 1);
  // Each updatePreview asks for the pages again through Pintar, which draws the current document
  // onto the preview printer.
  connect(crViewer_, &QPrintPreviewWidget::paintRequested, this, &RPT_Jugadas::Pintar);
  connect(crViewer_, &QPrintPreviewWidget::previewChanged, this, &RPT_Jugadas::ActualizarNavegacion);

  // Every action made here goes into conReporte_, so paging and zoom are disabled along with the
  // exports while no report is shown.
  auto accion = [&](const char* nombre, QStyle::StandardPixmap icono, const QString& texto, auto&& hacer) {
    QAction* a = barra->addAction(style()->standardIcon(icono), texto);
    a->setObjectName(QString::fromLatin1(nombre));
    a->setToolTip(texto);
    connect(a, &QAction::triggered, this, hacer);
    conReporte_ << a;
    return a;
  };
  accion("accionPrimera", QStyle::SP_MediaSkipBackward, QStringLiteral("Primera"),
         [this] { crViewer_->setCurrentPage(1); });
  accion("accionAnterior", QStyle::SP_MediaSeekBackward, QStringLiteral("Anterior"),
         [this] { crViewer_->setCurrentPage(crViewer_->currentPage() - 1); });
  pagina_ = new QLabel(this);
  pagina_->setObjectName(QStringLiteral("etiquetaPagina"));
  pagina_->setMinimumWidth(110);
  pagina_->setAlignment(Qt::AlignCenter);
  barra->addWidget(pagina_);
  accion("accionSiguiente", QStyle::SP_MediaSeekForward, QStringLiteral("Siguiente"),
         [this] { crViewer_->setCurrentPage(crViewer_->currentPage() + 1); });
  accion("accionUltima", QStyle::SP_MediaSkipForward, QStringLiteral("Última"),
         [this] { crViewer_->setCurrentPage(crViewer_->pageCount()); });
  barra->addSeparator();
  accion("accionAlejar", QStyle::SP_ArrowDown, QStringLiteral("Alejar"), [this] { crViewer_->zoomOut(); });
  accion("accionAcercar", QStyle::SP_ArrowUp, QStringLiteral("Acercar"), [this] { crViewer_->zoomIn(); });
  accion("accionAncho", QStyle::SP_TitleBarMaxButton, QStringLiteral("Ancho de página"),
         [this] { crViewer_->fitToWidth(); });
  accion("accionCompleta", QStyle::SP_TitleBarNormalButton, QStringLiteral("Página completa"),
         [this] { crViewer_->fitInView(); });
  barra->addSeparator();
  accion("accionImprimir", QStyle::SP_DialogSaveButton, QStringLiteral("Imprimir"), [this] { ImprimirEnImpresora(); });
  accion("accionPdf", QStyle::SP_FileIcon, QStringLiteral("Exportar PDF"), [this] {
    PedirArchivo(QStringLiteral("Exportar a PDF"), QStringLiteral("pdf"), QStringLiteral("Documento PDF (*.pdf)"),
                 &RPT_Jugadas::ExportarPdf);
  });
  accion("accionXlsx", QStyle::SP_FileDialogDetailedView, QStringLiteral("Exportar Excel"), [this] {
    PedirArchivo(QStringLiteral("Exportar a Excel"), QStringLiteral("xlsx"), QStringLiteral("Libro de Excel (*.xlsx)"),
                 &RPT_Jugadas::ExportarXlsx);
  });
  // What leaves the viewer says so in words; paging and zoom are plain icons.
  for (const char* nombre : {"accionImprimir", "accionPdf", "accionXlsx"})
    if (auto* b = qobject_cast<QToolButton*>(barra->widgetForAction(findChild<QAction*>(QString::fromLatin1(nombre)))))
      b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // The viewer starts with no report, so every action starts disabled.
  for (QAction* a : conReporte_) a->setEnabled(false);
  resize(960, 720);
}

void RPT_Jugadas::Cargar() {
  RelojDeArena reloj;
  // The actions are disabled before loading, and SinReporte never enables them again, so a failed
  // load leaves the toolbar off.
  for (QAction* a : conReporte_) a->setEnabled(false);
  setWindowTitle(kTituloVisor);
  try {
    // The given document is copied, not moved, so a later reload of the same window can show it
    // again. tabla_ is also passed by address, so the call can change it.
    documento_ = dado_ ? *dado_
                       : DocumentoDeReporte(estado_.instalacion.carpetaPlantillas, tipo_, tabla_, DbLocal(),
                                            estado_.sesion.ch, &tabla_);
  } catch (const ErrorPlantilla& e) {
    // The cursor is restored before SinReporte shows its message box; the destructor then has
    // nothing left to do.
    reloj.Quitar();
    return SinReporte(e.NoEncontrada() ? kSinPlantilla : e.Texto());
  } catch (const ErrorBD& e) {
    reloj.Quitar();
    return SinReporte(e.Texto());
  }
  // The document is signed before the layout is taken and the pages are counted, so what is
  // paginated and painted includes the signature.
  FirmarDocumento(*documento_, estado_.moneda_reporte, estado_.reloj.Ahora(), estado_.sesion.usuario);
  const QPageLayout disposicion = DisposicionPagina(*documento_);
  // The preview printer gets the document's layout before pagination, so the preview pages match
  // the pages counted here.
  impresoraVista_.setPageLayout(disposicion);
  paginado_ = std::make_unique<PaginadoReporte>(*documento_, disposicion);
  for (QAction* a : conReporte_) a->setEnabled(true);
  // The title names the report shown, so that two reports one after the other are told apart.
  setWindowTitle(kTituloVisor + QStringLiteral(" - ") + documento_->titulo);
  crViewer_->show();  // the preview pages the report as it first shows
  crViewer_->updatePreview();
}

void RPT_Jugadas::SinReporte(const QString& texto) {
  // Both are cleared before repainting, so Pintar draws nothing and Paginas reports 0.
  paginado_.reset();
  documento_.reset();
  crViewer_->updatePreview();
  estado_.prompter.Aviso({texto, kTituloPrograma, Icono::Error});
}

void RPT_Jugadas::Pintar(QPrinter* impresora) {
  if (!documento_) return;
  Imprimir(*documento_, *impresora);
}

int RPT_Jugadas::Paginas() const {
  return paginado_ ? paginado_->Paginas() : 0;
}

int RPT_Jugadas::PaginaActual() const {
  // Without a report this gives 0 rather than the preview's own page number.
  return documento_ ? crViewer_->currentPage() : 0;
}

void RPT_Jugadas::ActualizarNavegacion() {
  pagina_->setText(documento_
                       ? QStringLiteral("Página %1 de %2").arg(crViewer_->currentPage()).arg(crViewer_->pageCount())
                       : QString());
}

bool RPT_Jugadas::ExportarPdf(const QString& ruta) {
  if (!documento_) return false;
  // The writer returns an error text on failure and nothing on success.
  if (const std::optional<QString> error = EscribirPdf(*documento_, ruta)) {
    estado_.prompter.Aviso(
        {QStringLiteral("No se pudo exportar el reporte a %1: %2").arg(ruta, *error), kTituloPrograma, Icono::Error});
    return false;
  }
  return true;
}

bool RPT_Jugadas::ExportarXlsx(const QString& ruta) {
  if (!documento_) return false;
  // The name is qualified to reach the free export function; unqualified, it would name this
  // member again.
  if (const std::optional<QString> error = velmora::ExportarXlsx(*documento_, ruta)) {
    estado_.prompter.Aviso(
        {QStringLiteral("No se pudo exportar el reporte a %1: %2").arg(ruta, *error), kTituloPrograma, Icono::Error});
    return false;
  }
  return true;
}

void RPT_Jugadas::ImprimirEnImpresora() {
  if (!documento_) return;
  // A new printer is made for each print, so the choices in the dialog never change the preview's
  // printer.
  QPrinter impresora(QPrinter::HighResolution);
  impresora.setPageLayout(DisposicionPagina(*documento_));
  impresora.setDocName(documento_->titulo);
  QPrintDialog dialogo(&impresora, this);
  dialogo.setWindowTitle(QStringLiteral("Imprimir reporte"));
  // A cancelled dialog prints nothing and shows no message.
  if (dialogo.exec() != QDialog::Accepted) return;
  if (!Imprimir(*documento_, impresora))
    estado_.prompter.Aviso({QStringLiteral("No se pudo imprimir el reporte en %1").arg(impresora.printerName()),
                            kTituloPrograma, Icono::Error});
}

void RPT_Jugadas::PedirArchivo(const QString& titulo, const QString& extension, const QString& filtro,
                               bool (RPT_Jugadas::*exportar)(const QString&)) {
  if (!documento_) return;
  // The suggested name comes from the template file's base name in the home folder. For example,
  // "ventas.plantilla" suggests "ventas.pdf".
  const QString base = QFileInfo(ArchivoPlantilla(tipo_)).completeBaseName();
  QString ruta = QFileDialog::getSaveFileName(this, titulo, QDir::home().filePath(base + u'.' + extension), filtro);
  if (ruta.isEmpty()) return;
  // The check ignores case, so "REPORTE.PDF" is kept as it is, while "reporte" becomes
  // "reporte.pdf".
  if (!ruta.endsWith(u'.' + extension, Qt::CaseInsensitive)) ruta += u'.' + extension;
  (this->*exportar)(ruta);
}

}  // namespace velmora
