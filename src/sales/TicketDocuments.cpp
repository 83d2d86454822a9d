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

const QString kAsteriscos(40, u'*');
const QString kGuiones(45, u'-');

QString TituloRaw(int juego) {
  return juego == kTablaFija ? QStringLiteral("VENTA TABLA FIJA") : QStringLiteral("VENTA DINAMICAS");
}

QString Fecha(const QDate& d) { return d.toString(QStringLiteral("dd-MM-yyyy")); }
QString Hora(const QTime& t) { return t.toString(QStringLiteral("HH:mm:ss")); }

}  // namespace

int CarreraImpresa(int carrera) { return carrera > 200 ? carrera - 200 : carrera; }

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

QByteArray RawBoletoTabla(const BoletoImpreso& b) {
  DocumentoRaw d;
  d.TextoFinLinea(kAsteriscos);
  d.Columna13(TituloRaw(b.juego)).FinLinea();
  d.Texto(kAsteriscos);
  if (b.impresionDatos == 1) {
    d.FinLinea().TextoFinLinea(u' ' + b.empresa).TextoFinLinea(u' ' + b.rif);
  } else if (b.impresionDatos == 2) {
    d.FinLinea()
        .TextoFinLinea(u' ' + b.nameEmpresa)
        .TextoFinLinea(u' ' + b.rifEmpresa)
        .TextoFinLinea(u' ' + b.direccionEmpresa)
        .TextoFinLinea(u' ' + b.tlfEmpresa);
  }
  d.TextoFinLinea(QStringLiteral("CH ") + b.ch);
  d.TextoFinLinea(QStringLiteral("TAQUILLA ") + b.nombre);
  d.TextoFinLinea(QStringLiteral("F: ") + Fecha(b.fecha) + QStringLiteral("H: ") + Hora(b.hora));
  d.TextoFinLinea(QStringLiteral("BOLETO: ") + b.nuBoleto);
  d.TextoFinLinea(QStringLiteral("CARRERA: ") + QString::number(CarreraImpresa(b.carrera)));
  d.TextoFinLinea(QStringLiteral("CABALLO: (") + QString::number(b.caballo) + QStringLiteral(") ") + b.nombreCaballo);
  d.TextoFinLinea(QStringLiteral("Nº DE TABLAS: ") + QString::number(b.tablas));
  d.TextoFinLinea(QStringLiteral("COSTO DEL BOLETO: ") + TextoMonto(b.monto));
  d.FinLinea().FinLinea();
  d.Avance();
  return d.Bytes();
}

void PaginaBoletoTabla(SuperficiePagina& s, const BoletoImpreso& b) {
  auto linea = [&s](const QString& t) { ImprimirTexto(s, t, 10, 10); };
  s.Fuente(QStringLiteral("MS Sans Serif"));
  linea(kGuiones);
  s.TamanoFuente(10);
  linea(QStringLiteral("         ") + TituloRaw(b.juego));
  s.TamanoFuente(b.tamletra);
  linea(kGuiones);
  if (b.impresionDatos == 1) {
    linea(u' ' + b.empresa);
    linea(u' ' + b.rif);
  } else if (b.impresionDatos == 2) {
    linea(u' ' + b.nameEmpresa);
    linea(u' ' + b.rifEmpresa);
    linea(u' ' + b.direccionEmpresa);
    linea(u' ' + b.tlfEmpresa);
  }
  linea(QStringLiteral("CH ") + b.ch);
  linea(QStringLiteral("TAQUILLA: ") + b.nombre);
  linea(QStringLiteral("F: ") + Fecha(b.fecha) + QStringLiteral(" H: ") + Hora(b.hora));
  linea(QStringLiteral("BOLETO: ") + b.nuBoleto);
  linea(QStringLiteral("CARRERA: ") + QString::number(CarreraImpresa(b.carrera)));
  linea(QStringLiteral("Nº DE TABLAS: ") + QString::number(b.tablas));
  linea(QStringLiteral("CABALLO: (") + QString::number(b.caballo) + QStringLiteral(") ") + b.nombreCaballo);
  linea(kGuiones);
  linea(QStringLiteral("COSTO DEL BOLETO: ") + FormatoMoneda(b.monto, b.etiquetaMoneda));
  linea(kGuiones);
  linea(QStringLiteral("."));
  linea(QStringLiteral("."));
  if (b.codbarras == 1) {
    DibujarCodigo(QStringLiteral("128"), b.nuBoleto, s, 15, 900, 1000, 3400);
    linea(QStringLiteral("."));
    linea(QStringLiteral("."));
  }
  s.FinDocumento();
}

QByteArray RawBoletoPuestos(const BoletoImpreso& b) {
  const QString guiones(34, u'-');
  DocumentoRaw d;
  d.TextoFinLinea(guiones).TextoFinLinea(QStringLiteral("    Los Puestos")).TextoFinLinea(guiones);
  if (b.impresionDatos == 1) {
    d.TextoFinLinea(u' ' + b.empresa).TextoFinLinea(u' ' + b.rif);
  } else if (b.impresionDatos == 2) {
    d.TextoFinLinea(u' ' + b.nameEmpresa)
        .TextoFinLinea(u' ' + b.rifEmpresa)
        .TextoFinLinea(u' ' + b.direccionEmpresa)
        .TextoFinLinea(u' ' + b.tlfEmpresa);
  }
  d.TextoFinLinea(QStringLiteral("CH ") + b.ch);
  d.TextoFinLinea(QStringLiteral("TAQUILLA: ") + b.usuario);
  d.TextoFinLinea(QStringLiteral("F: ") + Fecha(b.fecha) + QStringLiteral("H: ") + Hora(b.hora));
  d.TextoFinLinea(QStringLiteral("BOLETO: ") + b.nuBoleto);
  d.TextoFinLinea(QStringLiteral("CAR: ") + b.carreraTecleada + QStringLiteral("CAB: ") + QString::number(b.caballo));
  d.TextoFinLinea(QStringLiteral("PUESTO: ") + b.puestoCorto);
  d.TextoFinLinea(QStringLiteral("COSTO DEL BOLETO: ") + TextoMonto(b.monto));
  d.FinLinea().FinLinea();
  d.Avance().Corte();
  return d.Bytes();
}

void PaginaBoletoPuestos(SuperficiePagina& s, const BoletoImpreso& b) {
  auto linea = [&s](const QString& t) { ImprimirTexto(s, t, 10, 10); };
  s.Fuente(QStringLiteral("MS Sans Serif"));
  linea(kGuiones);
  s.TamanoFuente(10);
  linea(QStringLiteral("             LOS PUESTOS     "));
  s.TamanoFuente(b.tamletra);
  if (b.impresionDatos == 1) {
    linea(u' ' + b.empresa);
    linea(u' ' + b.rif);
  } else if (b.impresionDatos == 2) {
    linea(u' ' + b.nameEmpresa);
    linea(u' ' + b.rifEmpresa);
    linea(u' ' + b.direccionEmpresa);
    linea(u' ' + b.tlfEmpresa);
  }
  linea(kGuiones);
  linea(QStringLiteral("CH ") + b.ch);
  linea(QStringLiteral("."));
  linea(QStringLiteral("TAQUILLA: ") + b.usuario);
  linea(QStringLiteral("F: ") + Fecha(b.fecha) + QStringLiteral(" H: ") + Hora(b.hora));
  linea(QStringLiteral("BOLETO: ") + b.nuBoleto);
  linea(QStringLiteral("CARRERA: ") + QString::number(CarreraImpresa(b.carrera)));
  linea(QStringLiteral("CABALLO: (") + QString::number(b.caballo) + QStringLiteral(") ") + b.nombreCaballo);
  linea(QStringLiteral("PUESTO: ") + b.puestoCorto);
  linea(kGuiones);
  linea(QStringLiteral("COSTO DEL BOLETO: ") + FormatoMoneda(b.monto, b.etiquetaMoneda));
  linea(kGuiones);
  linea(QStringLiteral("."));
  linea(QStringLiteral("."));
  if (b.codbarras == 1) {
    DibujarCodigo(QStringLiteral("128"), b.nuBoleto, s, 15, 900, 1000, 3400);
    linea(QStringLiteral("."));
    linea(QStringLiteral("."));
  }
  s.FinDocumento();
}

}  // namespace velmora
