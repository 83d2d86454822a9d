#pragma once
// The cash balance of every ticket window of the group for one game or all and one currency
// on the business day, over the whole day unless a race range narrows it: sales, paid prizes,
// prizes still to pay, the balance, the cash of the day's own tickets, the prizes each window
// paid out that day (tickets of earlier days included) and its drawer, with their totals.
// Read-only.
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

#include "domain/Cifras.h"
#include "reports/ReportDocument.h"

namespace velmora {

struct PedidoCuadreCaja {
  QDate fecha;
  QString grupo;
  QString carreraInicial, carreraFinal;  // the race boxes as typed; empty or "TODAS": the whole day
  std::optional<int> juego;  // one game; nullopt: a name that matched none (or every game, below)
  int moneda = 1;
  bool todosLosJuegos = false;  // "TODOS" in the game box
  // The business day: a balance of an earlier day reads its tickets from the archive. Left
  // invalid, the current table.
  QDate hoy;
};

struct FilaCuadreCaja {
  QString taquilla;
  Cifras cifras;
  double pagadoHoy = 0;

  double MontoCaja() const { return cifras.venta - cifras.pagado; }
  double Caja() const { return cifras.venta - pagadoHoy; }
};

struct CuadreCaja {
  QList<FilaCuadreCaja> filas;  // one per window that sold or paid, by window name
  FilaCuadreCaja Total() const;
};

// Throws ErrorBD.
CuadreCaja CalcularCuadreCaja(const QSqlDatabase& db, const PedidoCuadreCaja& p);

// The races a balance covers, as the page and the printed balance say it: "TODAS" or
// "03 A 07" ("03 EN ADELANTE" when the last race is left open).
QString TextoRangoCuadre(const QString& carreraInicial, const QString& carreraFinal);

// The balance as report rows: one per window and, for the CSV, a closing row whose window is
// "TOTAL". Columns: taquilla, venta, pagado, saldo, por_pagar, pagado_hoy, caja.
QStringList ColumnasCsvCuadreCaja();
QList<QVariantList> FilasCsvCuadreCaja(const CuadreCaja& c);

// The rows the printed balance is made from (its template's columns, and the texts its header
// names: fecha, juego, moneda, carreras).
FilasLocales FilasReporteCuadreCaja(const CuadreCaja& c, const PedidoCuadreCaja& p, const QString& juego,
                                    const QString& moneda);

// The amounts of a row (VENTA, PREMIOS, POR PAGAR, SALDO, MONTO CAJA, PAGADO HOY, CAJA) in the
// money format of the currency caption.
QStringList TextosCuadreCaja(const FilaCuadreCaja& f, const QString& etiquetaMoneda);

}  // namespace velmora
