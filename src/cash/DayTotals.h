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
#include "domain/Cifras.h"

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

// The figures of the tickets sold on the date, and the drawer of that date: the prizes the
// window paid out that day, whichever day their tickets were sold.
struct CifrasDia : Cifras {
  bool archivo = false;  // read from the archive (a date before the business day)
  qint64 anulados = 0;
  double pagadoHoy = 0;

  double MontoEnCaja() const { return venta - pagado; }
  double Caja() const { return venta - pagadoHoy; }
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

inline constexpr int kCajasCuadre = 11;
inline constexpr int kCajaPagadoHoy = 9, kCajaCaja = 10;
using CajasCuadre = std::array<QString, kCajasCuadre>;

// Label_Resultados(0..10): the five amounts in the currency's format, the four counts, then
// the prizes paid on the date and the drawer of the date.
CajasCuadre TextosCuadre(const CifrasDia& c, const QString& etiquetaMoneda);

}  // namespace velmora
