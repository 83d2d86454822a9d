#pragma once
// The reports without a window, for a house's day-end routine:
//   velmora [--config FILE] report KIND --usuario USER [inputs] (--pdf FILE | --xlsx FILE | --csv FILE)
// runs the same operation as the report window of KIND (the day summary of the ticket window
// for "cuadre") for a user whose password comes from standard input, fills the same local
// report table and writes it through the same template (PDF, XLSX) or as CSV.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

class QTextStream;

namespace velmora {

struct Instalacion;
class Reloj;

enum class TipoExportacion { Ventas, Taquillas, Carreras, Eliminados, Boletos, Cuadre, Balance };

struct PedidoExportacion {
  TipoExportacion tipo = TipoExportacion::Ventas;
  QString usuario;
  // Inputs left out are empty: each then takes its window's start or "all" value.
  std::optional<QDate> desde, hasta, fecha;
  QString juego;
  int moneda = 1;
  QString taquilla, carreraDesde, carreraHasta, tipoTicket, caballo, carrera;
  // The files to write; at least one.
  QString pdf, xlsx, csv;
};

// Why an export stopped, and its exit status: 1 refused or failed, 2 a bad command line.
class ErrorExportacion : public std::runtime_error {
 public:
  ErrorExportacion(int codigo, const QString& texto)
      : std::runtime_error(texto.toStdString()), codigo_(codigo), texto_(texto) {}
  int Codigo() const { return codigo_; }
  const QString& Texto() const { return texto_; }

 private:
  int codigo_;
  QString texto_;
};

// The subcommand's usage text.
QString UsoExportacion();

// The words after "report". Throws ErrorExportacion (2) for a bad option.
PedidoExportacion LeerPedidoExportacion(const QStringList& argumentos);

// Checks the user, runs the report and writes its files. Messages go to `errores`; the
// not-found line goes to `salida`. Returns the exit status: 0 written (an empty report
// included), 1 refused or failed, 2 a bad input.
int Exportar(const Instalacion& inst, const PedidoExportacion& p, const QString& clave, const Reloj& reloj,
             QTextStream& salida, QTextStream& errores);

// The whole subcommand: the command line, the installation settings, the password read from
// standard input (without echo on a terminal). `argumentos` are the words after "report".
int EjecutarExportacion(const QStringList& argumentos, const QString& rutaConfig);

}  // namespace velmora
