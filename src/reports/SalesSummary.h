#pragma once
// The sales summary of the supervisor's betting house over a date range, for one game or all
// and one currency: the stored day totals (ventas_general) of the days before the business
// day, the business day's own figures from its live tickets, and the rows of rpt_diario.
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include "reports/ReportCriteria.h"
#include "reports/ReportPreparation.h"

namespace velmora {

struct PedidoResumen {
  QDate desde, hasta;
  QString juego;  // the game box
  int moneda = 1;
};

struct FilaResumen {
  QString grupo;
  QString ch;  // grupos.ch of the row's group; empty when the group has no row
  QDate fecha;
  double venta = 0, premios = 0, porPagar = 0, saldo = 0;
};

struct ResultadoResumen {
  bool leyoTotales = false;  // ventas_general was read (a range starting before the business day)
  bool leyoDia = false;      // ma_principal was read (a range ending on the business day)
  QList<FilaResumen> filas;  // the stored days first, then the business day
};

// Runs the summary for `grupo` against `hoy`, the business day of a settings snapshot just read.
// Throws ErrorBD.
ResultadoResumen ResumirVentas(const QSqlDatabase& db, const PedidoResumen& p, const JuegosConsola& juegos,
                               const QString& grupo, const QDate& hoy);

// The rows of rpt_diario; `chipico` is the house of the user's group (Sesion.ch).
TablaReporte FilasRptDiario(const ResultadoResumen& r, const PedidoResumen& p, const QString& chipico);

}  // namespace velmora
