#pragma once
// The day summary of one ticket window: what it sold, paid and still owes on a date, for one
// game and currency and one race or all, with the ticket counts behind the amounts, and the
// texts of the nine result boxes. Read-only.
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "core/Prompter.h"

namespace velmora {

// The two "Buscar" buttons of the summary: the table games' and Los Puestos'.
enum class BusquedaCuadre { Tablas, Puestos };

struct PedidoCuadre {
  BusquedaCuadre busqueda = BusquedaCuadre::Tablas;
  QDate fecha;      // DTPicker1
  QString carrera;  // Combo3: empty or "TODAS" for every race
  int juego = 0;    // the window's selected game
  QString usuario;  // the window: tickets whose taquilla it is
  int moneda = 1;   // the window's selected currency
};

struct CifrasDia {
  bool archivo = false;  // read from the archive (a date before the business day)
  double venta = 0, pagado = 0, porPagar = 0;
  qint64 vendidos = 0, pagados = 0, boletosPorPagar = 0, anulados = 0;

  double Saldo() const { return venta - pagado - porPagar; }
  double MontoEnCaja() const { return venta - pagado; }
  bool operator==(const CifrasDia&) const = default;
};

struct ResultadoCuadre {
  // The last race of the date (0 when it has none); the day sheet names it for all races.
  int ultimaCarrera = 0;
  std::optional<Mensaje> rechazo;  // no game the button can search
  CifrasDia cifras;
};

// The races Combo3 offers: "TODAS", "01" ... "16", "201" ... "216" (the second racetrack).
QStringList CarrerasCuadre();

// Label_JuegoPR for a game; empty for no game.
QString TituloJuegoCuadre(int juego);

// The message of an opening or a search without a game.
Mensaje MensajeSinJuegoVenta();

// Runs the search against `hoy`, the business day of a settings snapshot just read: a date
// before it reads the archive, that day and later ones the current tables. Every sum is
// taken within the one game and currency asked for. Throws ErrorBD.
ResultadoCuadre BuscarCuadre(const QSqlDatabase& db, const PedidoCuadre& p, const QDate& hoy);

inline constexpr int kCajasCuadre = 9;
using CajasCuadre = std::array<QString, kCajasCuadre>;

// Label_Resultados(0..8): the five amounts in the currency's format, then the four counts.
CajasCuadre TextosCuadre(const CifrasDia& c, const QString& etiquetaMoneda);

}  // namespace velmora
