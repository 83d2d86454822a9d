#pragma once
// The ticket search of the management console: the tickets of the group on one day, for one
// game and currency, narrowed by window, race range, ticket type and horse, with the sales,
// paid and still-to-pay totals, and the rows it copies into the local report table.
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/Prompter.h"
#include "reports/ReportCriteria.h"
#include "reports/ReportPreparation.h"

namespace velmora {

// The boxes of the page, as typed or chosen.
struct CriteriosBusqueda {
  QDate fecha;
  QString juego, tipo, carreraInicial, carreraFinal, taquilla, caballo;
};

struct BoletoEncontrado {
  qint64 numero = 0;
  QString nuBoleto;
  int carrera = 0, caballo = 0;
  double tablas = 0, puesto = 0, monto = 0, cobrado = 0;
  int estatus = 0;
  QString taquilla, grupo;
};

struct ResultadoBusqueda {
  std::optional<Mensaje> rechazo;   // the game box was empty: nothing was searched
  bool archivo = false;             // read from `ventas` (a day before the business day)
  QList<BoletoEncontrado> boletos;  // highest numero first
  // Sums not above 0 are 0. With a ticket type chosen the last two are not asked and stay 0.
  double venta = 0, pagado = 0, porPagar = 0;

  double Saldo() const { return venta - pagado - porPagar; }
};

// The ticket-type list; "EMPATE POR PAGAR" only for Los Puestos, the one game with ties.
QStringList TiposTicket(bool losPuestos);
// The estatus a ticket-type text selects for a game; nullopt for a text that selects none.
std::optional<int> CodigoTipo(const QString& tipo, std::optional<int> juego);

// Runs the search; `hoy` is the business day of a settings snapshot just read. Throws ErrorBD.
ResultadoBusqueda BuscarBoletos(const QSqlDatabase& db, const CriteriosBusqueda& c, const JuegosConsola& juegos,
                                int moneda, const QString& grupo, const QDate& hoy);

// The four total boxes (VENTA, PAGADO, SALDO, POR PAGAR) as money of the console's currency.
QStringList TextosTotalesBusqueda(const ResultadoBusqueda& r, int moneda);

// The rows of rpt_jugadas for the tickets found.
TablaReporte FilasRptJugadas(const ResultadoBusqueda& r, const CriteriosBusqueda& c);

}  // namespace velmora
