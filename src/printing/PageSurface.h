#pragma once
// The page a document is drawn on: a font, lines printed one below the other from the top,
// and filled rectangles at absolute positions. All positions are in twips (1440 per inch).
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>

class QBuffer;
class QPainter;
class QPaintDevice;
class QPdfWriter;
class QPrinter;

namespace velmora {

class SuperficiePagina {
 public:
  virtual ~SuperficiePagina();
  virtual void Fuente(const QString& nombre) = 0;
  virtual void TamanoFuente(int puntos) = 0;
  // One line at the current position, then the position moves to the start of the next line.
  virtual void Linea(const QString& texto) = 0;
  // Filled black, absolute position from the page's top-left corner.
  virtual void Rectangulo(double x, double y, double ancho, double alto) = 0;
  // The page goes out; a document that drew nothing sends nothing.
  virtual void FinDocumento() = 0;
};

// The family actually used for a requested one: "MS Sans Serif" and other Windows fonts are
// not on Linux, so a present sans-serif family stands in for them.
QString FamiliaDisponible(const QString& nombre);

// Shared by the painter-backed surfaces: a painter opened on the first drawing call (so an
// unused surface leaves its device untouched), twips scaled to the device's resolution.
class SuperficiePintor : public SuperficiePagina {
 public:
  ~SuperficiePintor() override;
  void Fuente(const QString& nombre) override;
  void TamanoFuente(int puntos) override;
  void Linea(const QString& texto) override;
  void Rectangulo(double x, double y, double ancho, double alto) override;
  void FinDocumento() override;

 protected:
  SuperficiePintor();
  // Opens the device for a new document; throws ErrorImpresion when it cannot be opened.
  virtual QPaintDevice* AbrirDispositivo() = 0;
  // What the clerk is told cannot be opened ("la impresora X", "el archivo Y").
  virtual QString NombreDestino() const = 0;
  // The device is done with the document (the painter has already ended).
  virtual void CerrarDispositivo() {}
  // Height of the page in twips, or 0 for a surface that never starts a new page.
  virtual double AltoPagina() const { return 0; }
  // Starts a new page when the device has pages.
  virtual void NuevaPagina() {}
  bool Activo() const { return pintor_ != nullptr; }
  // Ends the painter of a document that will not be finished.
  void Descartar();

 private:
  QPainter& Pintor();

  std::unique_ptr<QPainter> pintor_;
  QPaintDevice* dispositivo_ = nullptr;
  double escalaX_ = 1;  // device pixels per twip
  double escalaY_ = 1;
  QString fuente_ = QStringLiteral("MS Sans Serif");
  QString familia_;  // the present family standing in for fuente_, found once
  int puntos_ = 10;
  double y_ = 0;  // twips from the top of the page
};

// The system printer (through CUPS) or a PDF file. Coordinates start at the top-left corner
// of the printable area, as on the ticket printers' drivers.
class SuperficieImpresora : public SuperficiePintor {
 public:
  // The system default printer (empty name) or the named printer queue.
  static std::unique_ptr<SuperficieImpresora> Sistema(const QString& impresora = QString());
  // One PDF file, written again by every document.
  static std::unique_ptr<SuperficieImpresora> Pdf(const QString& archivo);
  // A new PDF file in the folder for every document, named by the time it started, so the
  // folder lists the documents in the order they were printed.
  static std::unique_ptr<SuperficieImpresora> CarpetaPdf(const QString& carpeta);
  // A PDF kept in memory (PdfHecho), for a caller that writes it with other files.
  static std::unique_ptr<SuperficieImpresora> PdfEnMemoria();
  ~SuperficieImpresora() override;
  // A PDF is written whole when its document ends; a disk that refuses it throws ErrorImpresion.
  void FinDocumento() override;

  // The file the last document went to (PDF surfaces).
  QString UltimoArchivo() const { return ultimoArchivo_; }
  // The last document of a PdfEnMemoria surface.
  const QByteArray& PdfHecho() const { return bytesPdf_; }

 protected:
  QPaintDevice* AbrirDispositivo() override;
  QString NombreDestino() const override;
  void CerrarDispositivo() override;
  double AltoPagina() const override;
  void NuevaPagina() override;

 private:
  enum class Modo { Sistema, Pdf, Carpeta, Memoria };
  SuperficieImpresora(Modo modo, const QString& destino);

  Modo modo_;
  QString destino_;
  QString ultimoArchivo_;
  std::unique_ptr<QPrinter> impresora_;
  // PDF surfaces draw into memory; the file is written in one piece at the end.
  QByteArray bytesPdf_;
  std::unique_ptr<QBuffer> bufferPdf_;
  std::unique_ptr<QPdfWriter> pdf_;
};

// A white image of the given size in twips at the given resolution.
class SuperficieImagen : public SuperficiePintor {
 public:
  SuperficieImagen(int anchoTwips, int altoTwips, int dpi);
  ~SuperficieImagen() override;
  const QImage& Imagen() const { return imagen_; }

 protected:
  QPaintDevice* AbrirDispositivo() override;
  QString NombreDestino() const override { return QStringLiteral("la imagen"); }

 private:
  QImage imagen_;
};

// Records every call, for tests of the documents. Font names are kept as asked for.
class SuperficieGrabadora : public SuperficiePagina {
 public:
  void Fuente(const QString& nombre) override;
  void TamanoFuente(int puntos) override;
  void Linea(const QString& texto) override;
  void Rectangulo(double x, double y, double ancho, double alto) override;
  void FinDocumento() override;

  // "Fuente MS Sans Serif", "TamanoFuente 10", "Linea BOLETO: 12", "Rectangulo 1000 3400 30 900",
  // "FinDocumento", in call order.
  QStringList llamadas;
  QStringList lineas;          // the texts of Linea alone
  QList<QRectF> rectangulos;   // the rectangles alone
};

// A new file in carpeta (made when missing) named by the time and a sequence, so that the
// names sort in printing order: "20270107-143510-123-000.pdf". Throws ErrorImpresion.
QString ArchivoNuevoEn(const QString& carpeta, const QString& extension);

}  // namespace velmora
