#pragma once
// The exact bytes of a document on the raw route: code page 1252 text and the few control
// sequences the ticket printers understand. Each call appends; Bytes() is the whole document.
#include <QByteArray>
#include <QString>

namespace velmora {

class DocumentoRaw {
 public:
  // The text alone, no line end.
  DocumentoRaw& Texto(const QString& s);
  // The line end of every document: ESC EM CR LF. Alone, it is an empty line.
  DocumentoRaw& FinLinea();
  DocumentoRaw& TextoFinLinea(const QString& s);
  // The text and a plain CR LF (documents that use it add FinLinea too: an extra empty line).
  DocumentoRaw& TextoCrLf(const QString& s);
  // The text starting at column 13: blanks up to it, or, when the line already passes it,
  // a CR LF and 12 blanks. Titles are written this way on a fresh line.
  DocumentoRaw& Columna13(const QString& s);
  // Paper feed: ESC 'd' 0x01 CR LF.
  DocumentoRaw& Avance();
  // Paper cut: ESC 'm' CR LF.
  DocumentoRaw& Corte();
  // A Code 128 barcode as an ESC/POS printer draws it itself, its text printed below:
  // GS h 80 (height in dots), GS w 2 (module width), GS H 2 (text below), then
  // GS k 73 n "{B" code (code set B), and CR LF.
  DocumentoRaw& CodigoBarrasEscPos(const QString& codigo);

  QByteArray Bytes() const { return bytes_; }

 private:
  DocumentoRaw& Agregar(const QByteArray& b);

  QByteArray bytes_;
  int columna_ = 0;  // bytes written since the last LF
};

}  // namespace velmora
