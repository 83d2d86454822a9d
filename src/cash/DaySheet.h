#pragma once
// The day sheet ("HOJA DEL DIA"): the day summary as its boxes show it, on both routes.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>

#include "cash/DayTotals.h"
#include "printing/PrintSettings.h"

namespace velmora {

class SuperficiePagina;
struct Instalacion;

struct HojaDia {
  int juego = 0;
  QString ch, nombre;  // the session's betting house and clerk
  QDate fecha;         // DTPicker1
  QTime hora;          // PC time of printing
  QString carrera;     // see TextoCarreraHoja
  QString moneda;      // the caption of the currency of the figures
  CajasCuadre cajas;   // the result boxes' texts, as they stand
  int tamletra = 8;
};

// The race line: Combo3's text, or for every race the span from 0 to the last race of the date.
QString TextoCarreraHoja(const QString& combo, int ultimaCarrera);

Mensaje MensajeSinJuegoImprimir();

QByteArray RawHojaDia(const HojaDia& h);
void PaginaHojaDia(SuperficiePagina& s, const HojaDia& h);

// Prints when the settings say so, by the route they choose. Throws ErrorImpresion; on the
// raw route or the page route part of the sheet may have gone out by then.
void ImprimirHojaDia(ConfImpresion& conf, const Instalacion& inst, const HojaDia& h);

}  // namespace velmora
