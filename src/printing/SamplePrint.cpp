/*
 * Produces the test print for both routes: DocumentoMuestraRaw gives the raw bytes, PaginaMuestra
 * draws the same content on a page surface, and ImprimirMuestra chooses between them by the
 * configured port, sending nothing when printing is off.
 */
#include "printing/SamplePrint.h"

#include "printing/Barcode.h"
#include "printing/PagePrinting.h"
#include "printing/PageSurface.h"
#include "printing/PrintRoute.h"
#include "printing/RawDocument.h"

namespace velmora {

namespace {
const QString kTitulo = QStringLiteral("PRUEBA DE IMPRESIÓN");
}  // namespace

QByteArray DocumentoMuestraRaw(const QString& boleto) {
  const QString asteriscos(40, u'*');
  DocumentoRaw d;
  d.TextoFinLinea(asteriscos);
  d.Columna13(kTitulo).FinLinea();
  d.TextoFinLinea(asteriscos);
  d.TextoFinLinea(QStringLiteral("BOLETO: ") + boleto);
  d.FinLinea().FinLinea();
  d.Avance().Corte();
  return d.Bytes();
}

void PaginaMuestra(SuperficiePagina& s, const ConfImpresion& conf, const QString& boleto) {
  const QString guiones(45, u'-');
  s.Fuente(QStringLiteral("MS Sans Serif"));
  ImprimirTexto(s, guiones, 10, 10);
  s.TamanoFuente(10);
  ImprimirTexto(s, QStringLiteral("         ") + kTitulo, 10, 10);
  // Lines after the title use the configured body size.
  s.TamanoFuente(conf.tamletra);
  ImprimirTexto(s, guiones, 10, 10);
  ImprimirTexto(s, QStringLiteral("BOLETO: ") + boleto, 10, 10);
  ImprimirTexto(s, guiones, 10, 10);
  ImprimirTexto(s, QStringLiteral("."), 10, 10);
  ImprimirTexto(s, QStringLiteral("."), 10, 10);
  if (conf.codbarras == 1) {
    DibujarCodigo(QStringLiteral("128"), boleto, s, 15, 900, 1000, 3400);
    ImprimirTexto(s, QStringLiteral("."), 10, 10);
    ImprimirTexto(s, QStringLiteral("."), 10, 10);
  }
  s.FinDocumento();
}

bool ImprimirMuestra(ConfImpresion& conf, const Instalacion& inst, const QString& boleto) {
  if (conf.impresion != 1) return false;
  // ElegirRuta may rewrite conf.puerto from "WINDOWS:" to this PC's printer path, which is why
  // conf is taken by reference.
  if (ElegirRuta(conf) == Ruta::Raw) {
    EnviarRaw(DocumentoMuestraRaw(boleto), conf.puerto, inst);
  } else {
    // A fresh surface for each document; it throws ErrorImpresion when no folder is set and there
    // is no default printer.
    const auto s = AbrirSuperficiePagina(inst);
    PaginaMuestra(*s, conf, boleto);
  }
  return true;
}

}  // namespace velmora
