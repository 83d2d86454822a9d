/*
 * Implements page surfaces that draw text lines and filled rectangles measured in twips.
 * SuperficiePintor holds the shared painter state. Its painter opens the device on the first
 * drawing call and keeps the running line position y_ and the twips-to-device scales. FinDocumento
 * ends the painter and closes the device, so the next drawing starts a new document.
 * SuperficieImpresora targets a system printer, a named PDF file, a new PDF file per document in a
 * folder, or a PDF kept in memory. SuperficieImagen draws onto a white image, and
 * SuperficieGrabadora records each call as text.
 */
#include "printing/PageSurface.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include "core/ArchivoSeguro.h"
#include "core/Centering.h"
#include "printing/PrintError.h"

namespace velmora {

SuperficiePagina::~SuperficiePagina() = default;

// Returns the requested family if it is installed, else the first installed family of a fixed
// list, else whatever family the system resolves for a sans-serif hint.
QString FamiliaDisponible(const QString& nombre) {
  if (QFontDatabase::hasFamily(nombre)) return nombre;
  for (const char* sustituta : {"Microsoft Sans Serif", "Liberation Sans", "DejaVu Sans", "Noto Sans", "FreeSans"})
    if (QFontDatabase::hasFamily(QLatin1String(sustituta))) return QLatin1String(sustituta);
  QFont f;
  f.setStyleHint(QFont::SansSerif);
  return QFontInfo(f).family();
}

// ---- painter-backed surfaces ----

SuperficiePintor::SuperficiePintor() = default;

SuperficiePintor::~SuperficiePintor() { Descartar(); }

// Ends the painter without checking the result and forgets the device, so whatever was drawn is
// dropped rather than reported.
void SuperficiePintor::Descartar() {
  if (pintor_) pintor_->end();
  pintor_.reset();
  dispositivo_ = nullptr;
  y_ = 0;
}

QPainter& SuperficiePintor::Pintor() {
  if (pintor_) return *pintor_;
  // AbrirDispositivo may throw before any painter exists, which leaves the surface closed.
  QPaintDevice* d = AbrirDispositivo();
  auto p = std::make_unique<QPainter>();
  if (!p->begin(d)) {
    // The device is closed before throwing, so the next drawing call tries to open it afresh.
    CerrarDispositivo();
    throw ErrorImpresion(QStringLiteral("No se pudo abrir %1").arg(NombreDestino()));
  }
  pintor_ = std::move(p);
  dispositivo_ = d;
  // The scales turn twips into device pixels: the device's logical resolution divided by twips per
  // inch.
  escalaX_ = d->logicalDpiX() / double(kTwipsPorPulgada);
  escalaY_ = d->logicalDpiY() / double(kTwipsPorPulgada);
  y_ = 0;
  return *pintor_;
}

void SuperficiePintor::Fuente(const QString& nombre) {
  // Clearing the resolved family makes Linea look it up again, and only when the name changes.
  if (nombre != fuente_) familia_.clear();
  fuente_ = nombre;
}

void SuperficiePintor::TamanoFuente(int puntos) {
  // A size of 0 comes from settings never saved; the printer keeps its size, as drivers do.
  if (puntos > 0) puntos_ = puntos;
}

void SuperficiePintor::Linea(const QString& texto) {
  QPainter& p = Pintor();
  if (familia_.isEmpty()) familia_ = FamiliaDisponible(fuente_);
  QFont f(familia_);
  f.setPointSize(puntos_);
  p.setFont(f);
  // The metrics are taken for the device, not the screen, so the line height matches what is
  // printed.
  const QFontMetricsF m(f, dispositivo_);
  // Dividing by the scale gives the height in twips, like y_.
  const double alto = m.lineSpacing() / escalaY_;
  const double altoPagina = AltoPagina();
  // A page break needs a page height above 0 and a line already on the page; a first line taller
  // than the page is drawn rather than breaking again.
  if (altoPagina > 0 && y_ > 0 && y_ + alto > altoPagina) {
    NuevaPagina();
    y_ = 0;
  }
  p.setPen(Qt::black);
  // drawText places the baseline, so the ascent is added to put the top of the line at y_.
  p.drawText(QPointF(0, y_ * escalaY_ + m.ascent()), texto);
  y_ += alto;
}

void SuperficiePintor::Rectangulo(double x, double y, double ancho, double alto) {
  Pintor().fillRect(QRectF(x * escalaX_, y * escalaY_, ancho * escalaX_, alto * escalaY_), Qt::black);
}

void SuperficiePintor::FinDocumento() {
  if (!pintor_) return;
  // The painter's result is read first and the device is closed regardless; only then is a failure
  // thrown.
  const bool bien = pintor_->end();
  pintor_.reset();
  dispositivo_ = nullptr;
  y_ = 0;
  CerrarDispositivo();
  if (!bien) throw ErrorImpresion(QStringLiteral("La impresora no aceptó el documento"));
}

// ---- printer / PDF ----

SuperficieImpresora::SuperficieImpresora(Modo modo, const QString& destino) : modo_(modo), destino_(destino) {}

SuperficieImpresora::~SuperficieImpresora() {
  // A document cut short by an error is thrown away rather than printed half.
  if (Activo() && impresora_) impresora_->abort();
  Descartar();
}

std::unique_ptr<SuperficieImpresora> SuperficieImpresora::Sistema(const QString& impresora) {
  return std::unique_ptr<SuperficieImpresora>(new SuperficieImpresora(Modo::Sistema, impresora));
}

std::unique_ptr<SuperficieImpresora> SuperficieImpresora::Pdf(const QString& archivo) {
  return std::unique_ptr<SuperficieImpresora>(new SuperficieImpresora(Modo::Pdf, archivo));
}

std::unique_ptr<SuperficieImpresora> SuperficieImpresora::CarpetaPdf(const QString& carpeta) {
  return std::unique_ptr<SuperficieImpresora>(new SuperficieImpresora(Modo::Carpeta, carpeta));
}

std::unique_ptr<SuperficieImpresora> SuperficieImpresora::PdfEnMemoria() {
  return std::unique_ptr<SuperficieImpresora>(new SuperficieImpresora(Modo::Memoria, QString()));
}

QString ArchivoNuevoEn(const QString& carpeta, const QString& extension) {
  // mkpath also succeeds when the folder already exists.
  if (!QDir().mkpath(carpeta))
    throw ErrorImpresion(QStringLiteral("No se pudo crear la carpeta de impresión %1").arg(carpeta));
  // Milliseconds plus a sequence: names sort in printing order even for documents started
  // within the same millisecond.
  const QString base = QDir(carpeta).filePath(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")));
  for (int n = 0;; ++n) {
    // A three-digit sequence follows the timestamp: "-000" first, then "-001" and onward until a
    // name is free.
    const QString nombre = QStringLiteral("%1-%2.%3").arg(base).arg(n, 3, 10, QLatin1Char('0')).arg(extension);
    if (!QFileInfo::exists(nombre)) return nombre;
  }
}

QPaintDevice* SuperficieImpresora::AbrirDispositivo() {
  if (modo_ == Modo::Sistema) {
    // An empty destination means the default printer.
    const QPrinterInfo info = destino_.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(destino_);
    if (info.isNull())
      throw ErrorImpresion(destino_.isEmpty() ? QStringLiteral("No hay una impresora predeterminada en este equipo")
                                              : QStringLiteral("No se encontró la impresora %1").arg(destino_));
    impresora_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    impresora_->setDocName(QStringLiteral("Velmora"));
    impresora_->setFullPage(false);
    return impresora_.get();
  }
  if (modo_ != Modo::Memoria) {
    // Pdf writes to the named file and Carpeta to a new file per document; Memoria has no file.
    ultimoArchivo_ = modo_ == Modo::Pdf ? destino_ : ArchivoNuevoEn(destino_, QStringLiteral("pdf"));
    try {
      ComprobarDestino(ultimoArchivo_);
    } catch (const ErrorArchivo& e) {
      // The error is converted so callers catch one error type.
      throw ErrorImpresion(e.Texto());
    }
  }
  // The page a PDF printer would give: the same paper, margins and resolution.
  QPrinter modelo(QPrinter::HighResolution);
  modelo.setOutputFormat(QPrinter::PdfFormat);
  modelo.setFullPage(false);
  // The PDF is written to memory; the file is written only in FinDocumento, once the painter has
  // ended.
  bytesPdf_.clear();
  bufferPdf_ = std::make_unique<QBuffer>(&bytesPdf_);
  bufferPdf_->open(QIODevice::WriteOnly);
  pdf_ = std::make_unique<QPdfWriter>(bufferPdf_.get());
  pdf_->setResolution(modelo.resolution());
  pdf_->setPageLayout(modelo.pageLayout());
  pdf_->setTitle(QStringLiteral("Velmora"));
  return pdf_.get();
}

void SuperficieImpresora::FinDocumento() {
  // This is read before the base class ends the painter, because closing the device resets pdf_.
  const bool pdf = Activo() && pdf_;
  SuperficiePintor::FinDocumento();
  if (!pdf || modo_ == Modo::Memoria) return;
  try {
    EscribirArchivoEntero(ultimoArchivo_, bytesPdf_);
  } catch (const ErrorArchivo& e) {
    // The bytes are dropped on failure too, so a later document never carries them.
    bytesPdf_.clear();
    throw ErrorImpresion(e.Texto());
  }
  bytesPdf_.clear();
}

QString SuperficieImpresora::NombreDestino() const {
  if (modo_ == Modo::Memoria) return QStringLiteral("el documento PDF");
  if (modo_ == Modo::Sistema)
    return destino_.isEmpty() ? QStringLiteral("la impresora predeterminada") : QStringLiteral("la impresora ") + destino_;
  return QStringLiteral("el archivo de impresión ") + ultimoArchivo_;
}

void SuperficieImpresora::CerrarDispositivo() {
  impresora_.reset();
  pdf_.reset();  // the painter has ended: the document is whole in bytesPdf_
  bufferPdf_.reset();
}

double SuperficieImpresora::AltoPagina() const {
  // paintRect leaves out the margins; points times 20 gives twips.
  if (pdf_) return pdf_->pageLayout().paintRect(QPageLayout::Point).height() * 20.0;
  return impresora_ ? impresora_->pageRect(QPrinter::Point).height() * 20.0 : 0;
}

void SuperficieImpresora::NuevaPagina() {
  // With neither device open, the page break counts as accepted.
  const bool bien = pdf_ ? pdf_->newPage() : !impresora_ || impresora_->newPage();
  if (!bien) throw ErrorImpresion(QStringLiteral("La impresora no aceptó una página nueva"));
}

// ---- image ----

SuperficieImagen::SuperficieImagen(int anchoTwips, int altoTwips, int dpi)
    : imagen_(qMax(1, anchoTwips * dpi / kTwipsPorPulgada), qMax(1, altoTwips * dpi / kTwipsPorPulgada),
              QImage::Format_RGB32) {
  // A new QImage holds undefined pixels, so it is painted white first.
  imagen_.fill(Qt::white);
  // Converts dots per inch to dots per metre: 203 dpi gives 203 / 0.0254 ≈ 7992.
  const int puntosPorMetro = qRound(dpi / 0.0254);
  imagen_.setDotsPerMeterX(puntosPorMetro);
  imagen_.setDotsPerMeterY(puntosPorMetro);
}

SuperficieImagen::~SuperficieImagen() { Descartar(); }

QPaintDevice* SuperficieImagen::AbrirDispositivo() { return &imagen_; }

// ---- recorder ----

namespace {
// Prints up to 12 significant digits with no trailing zeros: 1.5 prints as "1.5".
QString Numero(double v) { return QString::number(v, 'g', 12); }
}  // namespace

void SuperficieGrabadora::Fuente(const QString& nombre) { llamadas << QStringLiteral("Fuente ") + nombre; }

void SuperficieGrabadora::TamanoFuente(int puntos) { llamadas << QStringLiteral("TamanoFuente %1").arg(puntos); }

// llamadas keeps every call in order; lineas and rectangulos keep only what was drawn, for direct
// checks.
void SuperficieGrabadora::Linea(const QString& texto) {
  llamadas << QStringLiteral("Linea ") + texto;
  lineas << texto;
}

void SuperficieGrabadora::Rectangulo(double x, double y, double ancho, double alto) {
  llamadas << QStringLiteral("Rectangulo %1 %2 %3 %4").arg(Numero(x), Numero(y), Numero(ancho), Numero(alto));
  rectangulos << QRectF(x, y, ancho, alto);
}

void SuperficieGrabadora::FinDocumento() { llamadas << QStringLiteral("FinDocumento"); }

}  // namespace velmora
