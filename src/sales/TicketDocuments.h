#pragma once
// The printed table-game sale ticket, on both routes, from plain values.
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
  int caballo = 0;
  QString nombreCaballo;
  int tablas = 0;
  double monto = 0;
  QDate fecha;   // race day
  QTime hora;    // PC time of printing
  QString etiquetaMoneda;
  int impresionDatos = 0;
  QString empresa, rif;  // configuracion
  QString ch, nombre, nameEmpresa, rifEmpresa, direccionEmpresa, tlfEmpresa;  // session
  int codbarras = 0;
  int tamletra = 8;
};

BoletoImpreso BoletoDeVenta(const VentaHecha& v, const Sesion& s, const ConfImpresion& conf,
                            const QString& etiquetaMoneda, const QTime& hora);

// Race numbers above 200 are printed without their 200 offset.
int CarreraImpresa(int carrera);

QByteArray RawBoletoTabla(const BoletoImpreso& b);
void PaginaBoletoTabla(SuperficiePagina& s, const BoletoImpreso& b);

}  // namespace velmora
