#pragma once
// The printed sale tickets (table games and Los Puestos), on both routes, from plain values.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>

#include "printing/PrintSettings.h"

namespace velmora {

class SuperficiePagina;
struct Sesion;
struct Configuracion;
struct VentaHecha;

struct BoletoImpreso {
  int juego = 0;
  QString nuBoleto;
  int carrera = 0;  // as stored; printed reduced by 200 above 200
  QString carreraTecleada;  // the race box as the clerk saw it (Los Puestos raw ticket)
  int caballo = 0;
  QString nombreCaballo;
  int tablas = 0;
  double monto = 0;
  QDate fecha;   // race day
  QTime hora;    // PC time of printing
  QString etiquetaMoneda;
  int impresionDatos = 0;
  QString empresa, rif;  // configuracion
  QString puestoCorto;  // Los Puestos: the short code of the play
  QString usuario;      // Los Puestos tickets name the window, not the clerk
  QString ch, nombre, nameEmpresa, rifEmpresa, direccionEmpresa, tlfEmpresa;  // session
  int codbarras = 0;
  int tamletra = 8;
};

BoletoImpreso BoletoDeVenta(const VentaHecha& v, const Sesion& s, const ConfImpresion& conf,
                            const QString& etiquetaMoneda, const QTime& hora);

// Race numbers above 200 are printed without their 200 offset.
int CarreraImpresa(int carrera);

// The raw tickets say their amount in their currency; escpos (the installation's printer
// speaks ESC/POS) adds the barcode as the printer's own command when the ticket has one.
QByteArray RawBoletoTabla(const BoletoImpreso& b, bool escpos = false);
void PaginaBoletoTabla(SuperficiePagina& s, const BoletoImpreso& b);
QByteArray RawBoletoPuestos(const BoletoImpreso& b, bool escpos = false);
void PaginaBoletoPuestos(SuperficiePagina& s, const BoletoImpreso& b);

}  // namespace velmora
