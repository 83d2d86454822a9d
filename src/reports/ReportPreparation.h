#pragma once
// How every report reaches paper: the preparing window replaces the rows of one local report
// table, then sets the report kind and shows the viewer over that table.
#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantList>

namespace velmora {

struct AppState;
class RPT_Jugadas;

// The rows a report prints, in the terms of its local table.
struct TablaReporte {
  QString tabla;         // "rpt_jugadas", "rpt_diario" ...
  QStringList columnas;  // the columns each row sets; the others keep their defaults
  QList<QVariantList> filas;
};

// Empties the table and writes the rows in one local transaction: either the new report is
// there whole, or (ErrorBD thrown) the previous one still is.
void ReemplazarFilas(const QSqlDatabase& local, const TablaReporte& t);

// A report run's hold on one local report table, from filling it to reading it back: two runs
// on one PC (a nightly export and a supervisor's window) take turns instead of reading each
// other's rows. Held by the connection, so a process that dies lets go. Throws ErrorBD when
// another run keeps the table longer than a report takes.
class CerrojoReporte {
 public:
  CerrojoReporte(const QSqlDatabase& local, const QString& tabla, int esperaSegundos = 120);
  ~CerrojoReporte();
  CerrojoReporte(const CerrojoReporte&) = delete;
  CerrojoReporte& operator=(const CerrojoReporte&) = delete;

 private:
  QSqlDatabase local_;
  QString nombre_;
};

// Sets tipo_reporte and shows the one viewer window over the table the caller filled (kind 2
// serves two tables). A viewer already open comes to the front with the report it shows.
// `moneda` is the caption of the currency the table's amounts are in (empty: each row's own).
RPT_Jugadas* MostrarReporte(AppState& estado, int tipo, const QString& tabla, const QString& moneda);

}  // namespace velmora
