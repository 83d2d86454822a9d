/*
 * Produces the day sheet in two forms from the same HojaDia: a raw byte document for the printer
 * port and drawing calls on a page surface. ImprimirHojaDia picks one of them through ElegirRuta.
 * Both forms read the boxes by the index order that TextosCuadre fills: amounts at 0–3, money in
 * the drawer at 4, ticket counts at 5–8, then paid today and the day's drawer.
 */
#include "cash/DaySheet.h"

#include "core/Codes.h"
#include "core/InstallSettings.h"
#include "printing/PagePrinting.h"
#include "printing/PageSurface.h"
#include "printing/PrintRoute.h"
#include "printing/RawDocument.h"

namespace velmora {
namespace {

const QString kTodas = QStringLiteral("TODAS");
const QString kFuente = QStringLiteral("MS Sans Serif");

// Paired with boxes 0–3: sales, prizes paid, still to pay and balance.
const QString kRotulosMontos[] = {QStringLiteral("VENTA : "), QStringLiteral("PREMIOS PAGADOS : "),
                                  QStringLiteral("POR PAGAR : "), QStringLiteral("SALDO : ")};
const QString kRotuloCaja = QStringLiteral("MONTO EN CAJA : ");
// The drawer of the date: prizes paid that day, tickets of earlier days included.
const QString kRotuloPagadoHoy = QStringLiteral("PAGADO HOY : ");
const QString kRotuloCajaDia = QStringLiteral("CAJA DEL DIA : ");
const QString kRotulosBoletos[] = {QStringLiteral("BOLETOS VENDIDOS : "), QStringLiteral("BOLETOS PAGADOS  : "),
                                   QStringLiteral("BOLETOS POR PAGAR: "), QStringLiteral("BOLETOS ANULADOS : ")};
// Boxes 5 to 8 hold the sold, paid, still-to-pay and voided counts, matching kRotulosBoletos in
// that order.
constexpr int kPrimeraCajaBoletos = 5;
constexpr int kCajaMontoEnCaja = 4;

// Any game that is neither dynamic nor fixed tables gets the Los Puestos title.
QString TituloRaw(int juego) {
  switch (juego) {
    case kTablaDinamica:
      return QStringLiteral("---- JUEGO TABLAS DINAMICAS ----");
    case kTablaFija:
      return QStringLiteral("---- JUEGO TABLA FIJA ----");
    default:
      return QStringLiteral("---- JUEGO DE LOS PUESTOS ----");
  }
}

QString TituloPagina(int juego) {
  switch (juego) {
    case kTablaDinamica:
      return QStringLiteral("               TABLAS DINAMICAS ---");
    case kTablaFija:
      return QStringLiteral("               TABLA FIJA ---");
    default:
      return QStringLiteral("               LOS PUESTOS ---");
  }
}

QString Fecha(const QDate& d) {
  return d.toString(QStringLiteral("dd/MM/yyyy"));
}
QString Hora(const QTime& t) {
  return t.toString(QStringLiteral("HH:mm:ss"));
}

}  // namespace

QString TextoCarreraHoja(const QString& combo, int ultimaCarrera) {
  // With no race chosen, or "TODAS", and a last race of 12, this gives "DE LA 0 HASTA LA 12"; any
  // other text, such as "03", is printed as it is.
  if (combo.isEmpty() || combo == kTodas) return QStringLiteral("DE LA 0 HASTA LA ") + QString::number(ultimaCarrera);
  return combo;
}

Mensaje MensajeSinJuegoImprimir() {
  return {QStringLiteral("Debe seleccionar un juego para poder imprimir"), QStringLiteral("Verificación de datos"),
          Icono::Error};
}

QByteArray RawHojaDia(const HojaDia& h) {
  DocumentoRaw d;
  d.Columna13(TituloRaw(h.juego)).FinLinea().FinLinea().FinLinea();
  d.TextoFinLinea(QStringLiteral("CENTRO HIPICO ") + h.ch);
  d.TextoFinLinea(QStringLiteral("TAQUILLA ") + h.nombre);
  d.TextoFinLinea(QStringLiteral("FECHA: ") + Fecha(h.fecha));
  d.TextoFinLinea(QStringLiteral("HORA: ") + Hora(h.hora));
  d.TextoFinLinea(QStringLiteral("CARRERA: ") + h.carrera);
  d.TextoFinLinea(QStringLiteral("MONEDA: ") + h.moneda);
  for (int i = 0; i < 4; ++i) d.TextoFinLinea(kRotulosMontos[i] + h.cajas[i]);
  // The raw sheet's separator is 33 dashes wide; the page version below uses 35 and 36.
  d.TextoFinLinea(QString(33, u'-'));
  d.TextoFinLinea(kRotuloCaja + h.cajas[kCajaMontoEnCaja]);
  d.TextoFinLinea(kRotuloPagadoHoy + h.cajas[kCajaPagadoHoy]);
  d.TextoFinLinea(kRotuloCajaDia + h.cajas[kCajaCaja]);
  d.TextoFinLinea(QString(33, u'-'));
  for (int i = 0; i < 4; ++i) d.TextoFinLinea(kRotulosBoletos[i] + h.cajas[kPrimeraCajaBoletos + i]);
  // Seven empty lines go after the counts and before Avance.
  for (int i = 0; i < 7; ++i) d.FinLinea();
  d.Avance();
  return d.Bytes();
}

void PaginaHojaDia(SuperficiePagina& s, const HojaDia& h) {
  // The font and the session's size must be set before any text is drawn.
  s.Fuente(kFuente);
  s.TamanoFuente(h.tamletra);
  const QString punto = QStringLiteral(".");
  ImprimirTexto(s, TituloPagina(h.juego), 10, 10);
  ImprimirTexto(s, QStringLiteral("               RESUMEN DE VENTAS"), 10, 10);
  // A line holding only a dot stands between blocks of the page; four more close the sheet.
  ImprimirTexto(s, punto, 10, 10);
  ImprimirTexto(s, QStringLiteral("CENTRO HIPICO ") + h.ch, 10, 10);
  ImprimirTexto(s, punto, 10, 10);
  ImprimirTexto(s, QStringLiteral("TAQUILLA: ") + h.nombre, 10, 10);
  ImprimirTexto(s, QStringLiteral("FECHA: ") + Fecha(h.fecha), 10, 10);
  ImprimirTexto(s, QStringLiteral("HORA: ") + Hora(h.hora), 10, 10);
  ImprimirTexto(s, QStringLiteral("CARRERA: ") + h.carrera, 10, 10);
  ImprimirTexto(s, QStringLiteral("MONEDA: ") + h.moneda, 10, 10);
  ImprimirTexto(s, QString(35, u'-'), 10, 10);
  for (int i = 0; i < 4; ++i) ImprimirTexto(s, kRotulosMontos[i] + h.cajas[i], 10, 10);
  ImprimirTexto(s, QString(35, u'-'), 10, 10);
  ImprimirTexto(s, kRotuloCaja + h.cajas[kCajaMontoEnCaja], 10, 10);
  ImprimirTexto(s, kRotuloPagadoHoy + h.cajas[kCajaPagadoHoy], 10, 10);
  ImprimirTexto(s, kRotuloCajaDia + h.cajas[kCajaCaja], 10, 10);
  ImprimirTexto(s, QString(36, u'-'), 10, 10);
  for (int i = 0; i < 4; ++i) ImprimirTexto(s, kRotulosBoletos[i] + h.cajas[kPrimeraCajaBoletos + i], 10, 10);
  for (int i = 0; i < 4; ++i) ImprimirTexto(s, punto, 10, 10);
  // Closes the page document only after every line has been drawn.
  s.FinDocumento();
}

void ImprimirHojaDia(ConfImpresion& conf, const Instalacion& inst, const HojaDia& h) {
  // With any setting other than 1, nothing is printed on either route.
  if (conf.impresion != 1) return;
  if (ElegirRuta(conf) == Ruta::Raw) {
    EnviarRaw(RawHojaDia(h), conf.puerto, inst);
    return;
  }
  // The page route draws on a surface opened from the installation settings; it lives only until
  // this function returns.
  auto superficie = AbrirSuperficiePagina(inst);
  PaginaHojaDia(*superficie, h);
}

}  // namespace velmora
