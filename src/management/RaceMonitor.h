#pragma once
// The race monitor of the management console: what the group sold on each horse of a race,
// the race view of a typed race, and the day summary. Read-only; every call reads afresh.
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace velmora {

inline const QString kTextoRetiradoMonitor = QStringLiteral(" R  E  T  I  R  A  D  O ");

struct FilaMonitor {
  QString caballo;  // name, or the withdrawn text
  QString monto;    // sales, a plain number; empty when the race has no sales at all
  QString puesto;   // tables sold, or the place condition for Los Puestos
  bool operator==(const FilaMonitor&) const = default;
};

struct VentasCarrera {
  QList<FilaMonitor> filas;  // every horse of the race, in id_carrera order
  double total = 0;
  QString totalTexto;  // in the money format of the currency caption
};

struct PedidoMonitor {
  QDate fecha;
  QString carrera;  // as the race box holds it
  QString grupo;
  QString taquilla;          // empty or "TODOS": every window of the group
  std::optional<int> juego;  // nullopt: a game name that matched no game
  int moneda = 1;
  QString etiquetaMoneda;
};

// The refresh: each horse with what the group (or one window) sold on it in one game and
// currency. The withdrawn mark and the Los Puestos place code are those of that game and
// currency. Throws ErrorBD.
VentasCarrera VentasPorCaballo(const QSqlDatabase& db, const PedidoMonitor& p);

// The race view: each horse of the race with what the group sold on it over every game and
// window, in the selected currency only, and the race total in that currency. Throws ErrorBD.
VentasCarrera VistaCarrera(const QSqlDatabase& db, const PedidoMonitor& p);

// The day summary over every game in one currency: an empty line, then sales, prizes
// (paid and to pay) and the balance. Throws ErrorBD.
QStringList ResumenDiario(const QSqlDatabase& db, const QDate& fecha, const QString& grupo, int moneda,
                          const QString& etiquetaMoneda);

}  // namespace velmora
