#pragma once
// The results of one day of the supervisor's betting house, per ticket window or per race:
// sales, paid prizes, prizes still to pay and what is left, for one game or all and one
// currency, read from the archive for an earlier day and from the live tickets for the
// business day; and the rows of rpt_resultadostaqs / rpt_resultadoscarreras.
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

#include "core/Prompter.h"
#include "reports/ReportCriteria.h"
#include "reports/ReportPreparation.h"

namespace velmora {

enum class Desglose { PorTaquilla, PorCarrera };

struct PedidoResultados {
  Desglose desglose = Desglose::PorTaquilla;
  QDate dia;
  QString juego;  // the game box
  int moneda = 1;
};

struct FilaResultados {
  QString taquilla;  // per window
  int carrera = 0;   // per race
  double jugado = 0, cobrado = 0, porPagar = 0;

  double Total() const { return jugado - cobrado - porPagar; }
};

struct ResultadoResultados {
  std::optional<Mensaje> rechazo;  // a day after the business day: nothing was read
  bool archivo = false;            // read from `ventas`
  QList<FilaResultados> filas;
};

// " La fecha debe ser menor ó igual a las ventas registradas" titled "Validación de Datos".
Mensaje MensajeFechaPosterior();

// Runs the report for `grupo` against `hoy`, the business day of a settings snapshot just read.
// Throws ErrorBD.
ResultadoResultados BuscarResultados(const QSqlDatabase& db, const PedidoResultados& p, const JuegosConsola& juegos,
                                     const QString& grupo, const QDate& hoy);

// The rows of the report's table; `ch` is the house of the user's group (Sesion.ch).
TablaReporte FilasResultados(const ResultadoResultados& r, const PedidoResultados& p, const QString& ch);

}  // namespace velmora
