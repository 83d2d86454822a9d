#pragma once
// Writing a sold ticket: the row, completed with its code and its three check keys in the same
// transaction, under the turn of its quota; the reads a sale decides on.
#include <QDate>
#include <QSqlDatabase>

#include <variant>

#include "core/Configuracion.h"
#include "domain/TicketCode.h"
#include "sales/SaleTypes.h"
#include <QString>
#include <QTime>
#include <array>
#include <functional>
#include <optional>

namespace velmora {

class Consulta;
class Transaccion;

struct Jugada {
  int carrera = 0;
  int caballo = 0;
  double monto = 0;
  int tablas = 0;
  double puesto = 0;  // Los Puestos code (0.25, -3, 1120 ...); 0 for the table games
  QString taquilla;
  QString grupo;
  QTime hora;
  QDate fecha;  // the race day
  int juego = 0;
  int moneda = 1;
};

struct BoletoGuardado {
  qulonglong numero = 0;
  QString nuBoleto;
  Llaves llaves;
};

// Inserts the row and completes it with its code and keys, using the row's own serial.
// Runs inside the caller's transaction so that no row exists without its code and keys.
// Throws ErrorBD.
BoletoGuardado GuardarBoleto(const QSqlDatabase& db, const Jugada& j);

// Takes the turn of one quota (a horse's tickets of one group, game and currency on a day):
// writes that quota's row of the terminal's own table `cupo_venta`, which every sale of the
// quota writes too. Concurrent sales of one quota wait there for each other, in the
// transaction that re-tests and writes the ticket, and on a cluster they conflict at
// certification, so the loser runs again and sees the winner's ticket. Sales of other quotas,
// the same horse's other games and currencies included, do not wait. Throws ErrorBD.
void TomarTurnoDeCupo(const QSqlDatabase& db, const QDate& fecha, qulonglong idCarrera, const QString& grupo, int juego,
                      int moneda);

// What a sale decides on once it holds the quota's turn, in one locking read (the rows stay
// locked until the sale's transaction ends, so the office's changes to them come wholly before
// or wholly after the ticket): the settings of
// ColumnasDeVenta, laid over k (k becomes empty when the table has no row), and the horse row
// idCarrera under the sale's own column list (columnasCaballo, naming the table "h"), which
// leerCaballo reads from the row; its columns are NULL when the horse row is gone.
// Throws ErrorBD.
void LeerParaDecidir(const QSqlDatabase& db, const QString& columnasCaballo, qulonglong idCarrera, Configuracion& k,
                     const std::function<void(const Consulta&)>& leerCaballo);

// A check reads the group's quota row in the same statement as the horse: FilaDeCupo(tabla)
// is the join (binding the group and the currency, in that order) of the quota table tabla,
// ColumnasFilaDeCupo() the select-list part it adds, and LeerFilaDeCupo the row's quotas of
// horses 1 to 18, nothing when the group has no row.
using FilaCupo = std::array<double, 18>;
QString FilaDeCupo(const QString& tabla);
const QString& ColumnasFilaDeCupo();
std::optional<FilaCupo> LeerFilaDeCupo(const Consulta& q);
// Loads a quota row into the window's table (cupo_caballo), which keeps its other entries.
void CargarFilaDeCupo(const FilaCupo& fila, CupoCaballo& cupo);

// What a quota counts: tables for the table games, money for Los Puestos.
enum class MedidaCupo { Tablas, Monto };

// The check's one read before the clerk's answer: the horse at position `caballo` of k's race
// and day (the columns columnasCaballo, over the table named "h", in the order the values
// panel and the displays show the horses), what the group has sold on it in this game and
// currency (a sum not above 0 counting as 0), and the group's row of the quota table
// tablaCupo (none when empty). leerCaballo reads the horse from the row. Nothing when the race
// has no horse at that position. Throws ErrorBD.
struct LecturaJugada {
  double vendido = 0;
  std::optional<FilaCupo> cupo;  // the group's quota row, when asked for and there is one
};
std::optional<LecturaJugada> LeerJugada(const QSqlDatabase& db, const Configuracion& k, int caballo,
                                        const QString& columnasCaballo, MedidaCupo medida, int juego, int moneda,
                                        const QString& grupo, const QString& tablaCupo,
                                        const std::function<void(const Consulta&)>& leerCaballo);

// The same, written only when what the group has sold of this horse, game and currency plus
// the ticket's own stays within the quota; nothing is written otherwise. The caller holds the
// horse's row lock, so no other window can sell in between. Throws ErrorBD.
std::optional<BoletoGuardado> GuardarBoletoDentroDelCupo(const QSqlDatabase& db, const Jugada& j, double cuota,
                                                         MedidaCupo medida = MedidaCupo::Tablas);

// The same, written only while nothing the play was checked on has changed either: the
// settings row still holds the snapshot k's values of ColumnasDeVenta, and the horse row
// idCarrera (as "h") meets condicionesCaballo, bound with valoresCaballo. Both rows are read
// with shared locks held to the end of the transaction. cuota is the quota
// as SQL over "h", or "?" bound with valoresCuota. When anything differs nothing is written,
// and the caller reads again what it decides on to tell the clerk why. Throws ErrorBD.
std::optional<BoletoGuardado> GuardarBoletoSiNadaCambio(const QSqlDatabase& db, const Jugada& j, const Configuracion& k,
                                                        qulonglong idCarrera, const QString& condicionesCaballo,
                                                        const QVariantList& valoresCaballo, const QString& cuota,
                                                        const QVariantList& valoresCuota, MedidaCupo medida);

// After a commit whose answer never came back: whether the ticket is stored, as this window
// wrote it (its row by serial, with this play's window, day, time, values and code). The read
// waits for the row's lock, so a transaction the server still holds is seen once it has been
// committed or rolled back, never half-way. Throws ErrorBD when the server cannot tell yet.
bool BoletoQuedoGuardado(const QSqlDatabase& db, const Jugada& j, const BoletoGuardado& b);

// A ticket stored and keyed, with what its printing needs.
struct VentaHecha {
  Jugada jugada;
  BoletoGuardado boleto;
  QString nombreCaballo;
  double valor = 0;             // the horse's value (table games)
  QString puestoCorto;          // the short code printed on a Los Puestos ticket
  QString carreraTecleada;      // the race box as the clerk saw it
  Configuracion configuracion;  // as re-read before the ticket was written (print data)
};

// The COMMIT of a ticket went out and its answer was lost (the connection broke): the
// ticket may be stored or not. BoletoQuedoGuardado tells which once the server answers.
struct VentaIncierta {
  VentaHecha venta;  // the ticket as it was written, code and keys included
  QString error;     // what the client library said
};

// Commits the transaction that wrote the ticket v. A COMMIT the server refused as a deadlock
// or lock wait is thrown, for ConReintento to run the whole sale again; any other failure may
// only have lost the answer on the way back, and leaves the sale uncertain.
std::variant<Rechazo, VentaHecha, VentaIncierta> ConfirmarVenta(Transaccion& t, VentaHecha v);

}  // namespace velmora
