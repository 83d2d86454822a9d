#pragma once
// What the customer values panel shows: the horses of the race on sale with their value for
// the selected game and currency, and for the table games the value of the whole table.
// Read-only; each call reads the race afresh.
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

#include "core/Configuracion.h"

namespace velmora {

// The panel has this many rows; a race with more horses shows its first ones.
inline constexpr int kFilasPanel = 16;
inline const QString kTextoRetiradoPanel = QStringLiteral(" R  E  T  I  R  A  D  O ");

struct FilaPanel {
  QString caballo;  // the name, or kTextoRetiradoPanel
  QString valor;
  bool operator==(const FilaPanel&) const = default;
};

struct PanelValores {
  QString carrera;               // "C:  " + the race number
  QList<FilaPanel> filas;        // in id_carrera order, at most kFilasPanel
  std::optional<QString> total;  // table games only, as money of the currency on sale
};

// The race caption, which the panel shows before the horses are read.
QString TextoCarreraPanel(const Configuracion& k);

// Tabla Dinámica (juego 1) or Tabla Fija (any other game) in moneda 1 or 2, for the race and
// day of the settings snapshot k. Throws ErrorBD when the race cannot be read.
PanelValores ValoresTabla(const QSqlDatabase& db, const Configuracion& k, int juego, int moneda);

// Los Puestos in moneda 1 or 2: each horse's place code as the panel writes it (0 for a
// withdrawn horse); no total. Throws ErrorBD when the race cannot be read.
PanelValores ValoresPuestos(const QSqlDatabase& db, const Configuracion& k, int moneda);

}  // namespace velmora
