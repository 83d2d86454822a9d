/*
 * Turns a finished payment into a receipt and renders it in four ways: raw bytes for the table
 * games and for Los Puestos, each built line by line with DocumentoRaw, and page output for each,
 * written with ImprimirTexto onto a SuperficiePagina. ReciboDePago gathers the values first; every
 * renderer then reads only that ReciboCobro. Page receipts never print the time, and neither Los
 * Puestos receipt prints the centre name.
 */
#include "settlement/ReceiptDocuments.h"

#include "printing/PagePrinting.h"
#include "printing/PageSurface.h"
#include "printing/RawDocument.h"
#include "session/Sesion.h"
#include "settlement/TicketPayment.h"

namespace velmora {
namespace {

// The 61-dash rule shared by both page receipts; the raw receipts draw their own rules, 39 dashes
// for tables and 33 for Los Puestos.
const QString kGuionesPagina(61, u'-');

// A day prints as two-digit day, two-digit month and four-digit year, separated by dashes.
QString Fecha(const QDate& d) { return d.toString(QStringLiteral("dd-MM-yyyy")); }
QString Hora(const QTime& t) { return t.toString(QStringLiteral("HH:mm:ss")); }

}  // namespace

// The time comes from the caller rather than the payment, so it is the moment of printing; centre
// and clerk name come from the session.
ReciboCobro ReciboDePago(const PagoHecho& p, const Sesion& s, int tamletra, const QTime& hora) {
  ReciboCobro r;
  r.nuBoleto = p.nuBoleto;
  r.monto = p.monto;
  r.fechaPago = p.fechaPago;
  r.hora = hora;
  r.ch = s.ch;
  r.nombre = s.nombre;
  r.tamletra = tamletra;
  return r;
}

QByteArray RawReciboTabla(const ReciboCobro& r) {
  DocumentoRaw d;
  d.Columna13(QStringLiteral("COBRO DE JUGADA")).FinLinea();
  d.FinLinea().FinLinea();
  d.TextoFinLinea(QStringLiteral("CENTRO HIPICO ") + r.ch);
  d.TextoFinLinea(QStringLiteral("FECHA: ") + Fecha(r.fechaPago));
  d.TextoFinLinea(QStringLiteral("HORA: ") + Hora(r.hora));
  d.TextoFinLinea(QStringLiteral("BOLETO: ") + r.nuBoleto);
  // This is the only line ended through TextoCrLf, with one more FinLinea after it.
  d.TextoCrLf(QStringLiteral("TAQUILLA ") + r.nombre).FinLinea();
  d.TextoFinLinea(QStringLiteral("MONTO COBRADO : ") + r.monto);
  d.FinLinea();
  d.TextoFinLinea(QStringLiteral("     ¡¡¡¡¡¡¡¡¡GRACIAS POR JUGAR!!!!!!!!      "));
  d.FinLinea().FinLinea().FinLinea();
  d.TextoFinLinea(QString(39, u'-'));
  d.FinLinea().FinLinea().FinLinea().FinLinea();
  return d.Bytes();
}

void PaginaReciboTabla(SuperficiePagina& s, const ReciboCobro& r) {
  // Every page line goes through ImprimirTexto with the same two arguments, 10 and 10.
  auto linea = [&s](const QString& t) { ImprimirTexto(s, t, 10, 10); };
  s.Fuente(QStringLiteral("MS Sans Serif"));
  // The table page follows the receipt's tamletra (8 unless set), unlike the Los Puestos page.
  s.TamanoFuente(r.tamletra);
  linea(kGuionesPagina);
  linea(QString(24, u' ') + QStringLiteral("COBRO DE JUGADA"));
  linea(kGuionesPagina);
  linea(QStringLiteral("CENTRO HIPICO ") + r.ch);
  linea(QStringLiteral("."));
  linea(QStringLiteral("TAQUILLA: ") + r.nombre);
  linea(QStringLiteral("FECHA: ") + Fecha(r.fechaPago));
  linea(QStringLiteral("BOLETO: ") + r.nuBoleto);
  linea(kGuionesPagina);
  linea(QStringLiteral("MONTO COBRADO : ") + r.monto);
  linea(kGuionesPagina);
  for (int i = 0; i < 4; ++i) linea(QStringLiteral("."));
  // Ends the page document after the last dot line.
  s.FinDocumento();
}

// Unlike the table receipt, this one has no centre or clerk line and ends with Corte after five
// line ends.
QByteArray RawReciboPuestos(const ReciboCobro& r) {
  const QString guiones(33, u'-');
  DocumentoRaw d;
  d.TextoFinLinea(guiones);
  d.TextoFinLinea(QStringLiteral("        COBRO DE JUGADA       "));
  d.TextoFinLinea(guiones);
  d.FinLinea().FinLinea();
  d.TextoFinLinea(QStringLiteral("FECHA: ") + Fecha(r.fechaPago));
  d.TextoFinLinea(QStringLiteral("HORA: ") + Hora(r.hora));
  d.TextoFinLinea(QStringLiteral("BOLETO: ") + r.nuBoleto);
  d.FinLinea();
  d.TextoFinLinea(QStringLiteral("MONTO COBRADO : ") + r.monto);
  d.FinLinea();
  d.TextoFinLinea(QStringLiteral("        GRACIAS POR JUGAR     "));
  for (int i = 0; i < 5; ++i) d.FinLinea();
  d.Corte();
  return d.Bytes();
}

void PaginaReciboPuestos(SuperficiePagina& s, const ReciboCobro& r) {
  auto linea = [&s](const QString& t) { ImprimirTexto(s, t, 10, 10); };
  s.Fuente(QStringLiteral("MS Sans Serif"));
  s.TamanoFuente(10);
  linea(kGuionesPagina);
  linea(QString(25, u' ') + QStringLiteral("COBRO DE JUGADA"));
  linea(kGuionesPagina);
  linea(QStringLiteral("."));
  linea(QStringLiteral("TAQUILLA: ") + r.nombre);
  linea(QStringLiteral("FECHA: ") + Fecha(r.fechaPago));
  linea(QStringLiteral("BOLETO: ") + r.nuBoleto);
  linea(kGuionesPagina);
  linea(QStringLiteral("MONTO COBRADO : ") + r.monto);
  linea(kGuionesPagina);
  for (int i = 0; i < 4; ++i) linea(QStringLiteral("."));
  s.FinDocumento();
}

}  // namespace velmora
