/*
 * Builds a raw ticket byte by byte: every helper goes through Agregar, which also tracks the
 * column so Columna13 knows how many blanks to pad.
 */
#include "printing/RawDocument.h"

#include "core/CodePage1252.h"

namespace velmora {

DocumentoRaw& DocumentoRaw::Agregar(const QByteArray& b) {
  bytes_ += b;
  // The column after an append: with no LF it grows by the size; otherwise it is the bytes after
  // the last LF, e.g. "ab\ncd" gives 5-2-1 = 2.
  const int salto = b.lastIndexOf('\n');
  columna_ = salto < 0 ? columna_ + int(b.size()) : int(b.size()) - salto - 1;
  return *this;
}

DocumentoRaw& DocumentoRaw::Texto(const QString& s) { return Agregar(ACp1252(s)); }

DocumentoRaw& DocumentoRaw::FinLinea() { return Agregar(QByteArrayLiteral("\x1B\x19\r\n")); }

DocumentoRaw& DocumentoRaw::TextoFinLinea(const QString& s) { return Texto(s).FinLinea(); }

DocumentoRaw& DocumentoRaw::TextoCrLf(const QString& s) { return Agregar(ACp1252(s) + "\r\n"); }

DocumentoRaw& DocumentoRaw::Columna13(const QString& s) {
  constexpr int kColumna = 12;  // blanks before the text on a fresh line
  // Past column 12 a new line starts, so the padding below becomes 12 blanks; at exactly 12 it is
  // none.
  if (columna_ > kColumna) Agregar("\r\n");
  return Agregar(QByteArray(kColumna - columna_, ' ') + ACp1252(s));
}

DocumentoRaw& DocumentoRaw::Avance() { return Agregar(QByteArrayLiteral("\x1B" "d\x01\r\n")); }

DocumentoRaw& DocumentoRaw::Corte() { return Agregar(QByteArrayLiteral("\x1B" "m\r\n")); }

DocumentoRaw& DocumentoRaw::CodigoBarrasEscPos(const QString& codigo) {
  const QByteArray datos = "{B" + codigo.toLatin1();
  QByteArray b = QByteArrayLiteral("\x1Dh\x50" "\x1Dw\x02" "\x1DH\x02" "\x1Dk\x49");
  b += char(datos.size());
  b += datos;
  return Agregar(b + "\r\n");
}

}  // namespace velmora
