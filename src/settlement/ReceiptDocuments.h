#pragma once
// The printed payment receipts (table games and Los Puestos), on both routes, from plain values.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>

namespace velmora {

class SuperficiePagina;
struct Sesion;
struct PagoHecho;

struct ReciboCobro {
  QString nuBoleto;
  QString monto;    // the amount as the clerk was shown it
  QDate fechaPago;  // the business day
  QTime hora;       // PC time of printing
  QString ch, nombre;  // session
  int tamletra = 8;
};

ReciboCobro ReciboDePago(const PagoHecho& p, const Sesion& s, int tamletra, const QTime& hora);

QByteArray RawReciboTabla(const ReciboCobro& r);
void PaginaReciboTabla(SuperficiePagina& s, const ReciboCobro& r);
QByteArray RawReciboPuestos(const ReciboCobro& r);
// Always at size 10, whatever tamletra says.
void PaginaReciboPuestos(SuperficiePagina& s, const ReciboCobro& r);

}  // namespace velmora
