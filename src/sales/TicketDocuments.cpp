/*
 * Builds the printed sale tickets for the table games and Los Puestos. BoletoDeVenta first copies
 * a sale, the session and the print settings into one flat BoletoImpreso. Each game then prints
 * that value on one of two routes. The Raw functions return printer bytes built with DocumentoRaw.
 * The Pagina functions draw lines on a SuperficiePagina and close it through the shared
 * CierrePagina. Both routes share the title, the company lines, the date and time formats and the
 * race-number reduction.
 */
#include "sales/TicketDocuments.h"

#include "core/Codes.h"
#include "core/Formats.h"
#include "printing/Barcode.h"
#include "printing/PagePrinting.h"
#include "printing/PageSurface.h"
#include "printing/RawDocument.h"
#include "sales/TicketIssue.h"
#include "session/Sesion.h"

namespace velmora {
namespace {

// Rule widths: the raw table ticket frames its title with 40 asterisks, and the page tickets use
// 45 dashes.
const QString kAsteriscos(40, u'*');
const QString kGuiones(45, u'-');

// Any game other than kTablaFija gets the dynamic-games title, on both the raw and the page table
// ticket.
QString TituloRaw(int juego) {
  return juego == kTablaFija ? QStringLiteral("VENTA TABLA FIJA") : QStringLiteral("VENTA DINAMICAS");
}

QString Fecha(const QDate& d) { return d.toString(QStringLiteral("dd-MM-yyyy")); }
QString Hora(const QTime& t) { return t.toString(QStringLiteral("HH:mm:ss")); }

// The company lines the settings ask for: the administrator's (1), the betting house's (2) or
// none.
QStringList LineasEmpresa(const BoletoImpreso& b) {
  if (b.impresionDatos == 1) return {u' ' + b.empresa, u' ' + b.rif};
  if (b.impresionDatos == 2)
    return {u' ' + b.nameEmpresa, u' ' + b.rifEmpresa, u' ' + b.direccionEmpresa, u' ' + b.tlfEmpresa};
  return {};
}

// The end every page ticket shares: the cost between two rules, two dots, the barcode at its
// fixed place with two more dots, and the page out.
void CierrePagina(SuperficiePagina& s, const BoletoImpreso& b) {
  // Each page line goes through ImprimirTexto with the same two numeric arguments, so all lines
  // share one layout.
  auto linea = [&s](const QString& t) { ImprimirTexto(s, t, 10, 10); };
  linea(kGuiones);
  linea(QStringLiteral("COSTO DEL BOLETO: ") + FormatoMoneda(b.monto, b.etiquetaMoneda));
  linea(kGuiones);
  linea(QStringLiteral("."));
  linea(QStringLiteral("."));
  // The barcode is drawn only when codbarras is exactly 1; any other value prints the ticket
  // without it or its two extra dots.
  if (b.codbarras == 1) {
    DibujarCodigo(QStringLiteral("128"), b.nuBoleto, s, 15, 900, 1000, 3400);
    linea(QStringLiteral("."));
    linea(QStringLiteral("."));
  }
  // FinDocumento ends the page, so nothing may be drawn on s after this call.
  s.FinDocumento();
}

}  // namespace

// The offset is removed only strictly above 200. For example, 205 prints as 5, while 200 and 150
// print unchanged.
int CarreraImpresa(int carrera) { return carrera > 200 ? carrera - 200 : carrera; }

// The time printed is the caller's hora, not the play's own time, and fecha is the race day. The
// company fields come from two places: the configuration the sale re-read (impresionDatos 1) and
// the session (impresionDatos 2).
BoletoImpreso BoletoDeVenta(const VentaHecha& v, const Sesion& s, const ConfImpresion& conf,
                            const QString& etiquetaMoneda, const QTime& hora) {
  BoletoImpreso b;
  b.juego = v.jugada.juego;
  b.nuBoleto = v.boleto.nuBoleto;
  b.carrera = v.jugada.carrera;
  b.caballo = v.jugada.caballo;
  b.nombreCaballo = v.nombreCaballo;
  b.tablas = v.jugada.tablas;
  b.monto = v.jugada.monto;
  b.fecha = v.jugada.fecha;
  b.hora = hora;
  b.etiquetaMoneda = etiquetaMoneda;
  b.impresionDatos = v.configuracion.impresion_datos;
  b.empresa = v.configuracion.empresa;
  b.rif = v.configuracion.rif;
  b.carreraTecleada = v.carreraTecleada;
  b.puestoCorto = v.puestoCorto;
  b.usuario = s.usuario;
  b.ch = s.ch;
  b.nombre = s.nombre;
  b.nameEmpresa = s.name_empresa;
  b.rifEmpresa = s.rif_empresa;
  b.direccionEmpresa = s.direccion_empresa;
  b.tlfEmpresa = s.tlf_empresa;
  b.codbarras = conf.codbarras;
  b.tamletra = conf.tamletra;
  return b;
}

namespace {

// The barcode the page ticket draws, when the printer can draw it itself.
void CodigoBarrasRaw(DocumentoRaw& d, const BoletoImpreso& b, bool escpos) {
  if (escpos && b.codbarras == 1) d.CodigoBarrasEscPos(b.nuBoleto);
}

}  // namespace

// Prints the title block, then the window, date, ticket, race, horse, tables and cost. The
// optional ESC/POS barcode comes next, then two empty lines and a feed. No cut follows, unlike the
// Los Puestos raw ticket.
QByteArray RawBoletoTabla(const BoletoImpreso& b, bool escpos) {
  DocumentoRaw d;
  d.TextoFinLinea(kAsteriscos);
  d.Columna13(TituloRaw(b.juego)).FinLinea();
  d.Texto(kAsteriscos);
  // Without company lines the next text continues the asterisk line.
  const QStringList empresa = LineasEmpresa(b);
  if (!empresa.isEmpty()) d.FinLinea();
  for (const QString& l : empresa) d.TextoFinLinea(l);
  d.TextoFinLinea(QStringLiteral("CH ") + b.ch);
  d.TextoFinLinea(QStringLiteral("TAQUILLA ") + b.nombre);
  d.TextoFinLinea(QStringLiteral("F: ") + Fecha(b.fecha) + QStringLiteral("H: ") + Hora(b.hora));
  d.TextoFinLinea(QStringLiteral("BOLETO: ") + b.nuBoleto);
  d.TextoFinLinea(QStringLiteral("CARRERA: ") + QString::number(CarreraImpresa(b.carrera)));
  d.TextoFinLinea(QStringLiteral("CABALLO: (") + QString::number(b.caballo) + QStringLiteral(") ") + b.nombreCaballo);
  d.TextoFinLinea(QStringLiteral("Nº DE TABLAS: ") + QString::number(b.tablas));
  d.TextoFinLinea(QStringLiteral("COSTO DEL BOLETO: ") + FormatoMoneda(b.monto, b.etiquetaMoneda));
  CodigoBarrasRaw(d, b, escpos);
  d.FinLinea().FinLinea();
  d.Avance();
  return d.Bytes();
}

// The title line is set at size 10, and everything after it uses the ticket's tamletra. Here the
// tables line comes before the horse, and CierrePagina prints the cost and the barcode.
void PaginaBoletoTabla(SuperficiePagina& s, const BoletoImpreso& b) {
  auto linea = [&s](const QString& t) { ImprimirTexto(s, t, 10, 10); };
  s.Fuente(QStringLiteral("MS Sans Serif"));
  linea(kGuiones);
  s.TamanoFuente(10);
  linea(QStringLiteral("         ") + TituloRaw(b.juego));
  s.TamanoFuente(b.tamletra);
  linea(kGuiones);
  for (const QString& l : LineasEmpresa(b)) linea(l);
  linea(QStringLiteral("CH ") + b.ch);
  linea(QStringLiteral("TAQUILLA: ") + b.nombre);
  linea(QStringLiteral("F: ") + Fecha(b.fecha) + QStringLiteral(" H: ") + Hora(b.hora));
  linea(QStringLiteral("BOLETO: ") + b.nuBoleto);
  linea(QStringLiteral("CARRERA: ") + QString::number(CarreraImpresa(b.carrera)));
  linea(QStringLiteral("Nº DE TABLAS: ") + QString::number(b.tablas));
  linea(QStringLiteral("CABALLO: (") + QString::number(b.caballo) + QStringLiteral(") ") + b.nombreCaballo);
  CierrePagina(s, b);
}

// Uses its own 34-dash rule and names the window by usuario. The race is printed as the clerk
// typed it (carreraTecleada), not through CarreraImpresa.
QByteArray RawBoletoPuestos(const BoletoImpreso& b, bool escpos) {
  const QString guiones(34, u'-');
  DocumentoRaw d;
  d.TextoFinLinea(guiones).TextoFinLinea(QStringLiteral("    Los Puestos")).TextoFinLinea(guiones);
  for (const QString& l : LineasEmpresa(b)) d.TextoFinLinea(l);
  d.TextoFinLinea(QStringLiteral("CH ") + b.ch);
  d.TextoFinLinea(QStringLiteral("TAQUILLA: ") + b.usuario);
  d.TextoFinLinea(QStringLiteral("F: ") + Fecha(b.fecha) + QStringLiteral("H: ") + Hora(b.hora));
  d.TextoFinLinea(QStringLiteral("BOLETO: ") + b.nuBoleto);
  d.TextoFinLinea(QStringLiteral("CAR: ") + b.carreraTecleada + QStringLiteral("CAB: ") + QString::number(b.caballo));
  d.TextoFinLinea(QStringLiteral("CABALLO: (") + QString::number(b.caballo) + QStringLiteral(") ") + b.nombreCaballo);
  d.TextoFinLinea(QStringLiteral("PUESTO: ") + b.puestoCorto);
  d.TextoFinLinea(QStringLiteral("COSTO DEL BOLETO: ") + FormatoMoneda(b.monto, b.etiquetaMoneda));
  CodigoBarrasRaw(d, b, escpos);
  d.FinLinea().FinLinea();
  // Feed then cut, in that order, so the cut falls below the fed paper.
  d.Avance().Corte();
  return d.Bytes();
}

// Unlike the table page, the company lines come before the second rule, and a lone dot follows the
// CH line.
void PaginaBoletoPuestos(SuperficiePagina& s, const BoletoImpreso& b) {
  auto linea = [&s](const QString& t) { ImprimirTexto(s, t, 10, 10); };
  s.Fuente(QStringLiteral("MS Sans Serif"));
  linea(kGuiones);
  s.TamanoFuente(10);
  linea(QStringLiteral("             LOS PUESTOS     "));
  s.TamanoFuente(b.tamletra);
  for (const QString& l : LineasEmpresa(b)) linea(l);
  linea(kGuiones);
  linea(QStringLiteral("CH ") + b.ch);
  linea(QStringLiteral("."));
  linea(QStringLiteral("TAQUILLA: ") + b.usuario);
  linea(QStringLiteral("F: ") + Fecha(b.fecha) + QStringLiteral(" H: ") + Hora(b.hora));
  linea(QStringLiteral("BOLETO: ") + b.nuBoleto);
  linea(QStringLiteral("CARRERA: ") + QString::number(CarreraImpresa(b.carrera)));
  linea(QStringLiteral("CABALLO: (") + QString::number(b.caballo) + QStringLiteral(") ") + b.nombreCaballo);
  linea(QStringLiteral("PUESTO: ") + b.puestoCorto);
  CierrePagina(s, b);
}

}  // namespace velmora
