#pragma once
// Writing a sold ticket: the row, its code (game digit + MMDD + serial) and its three check
// keys. The ticket check recomputes the keys from the stored row, so they must agree.
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QTime>
#include <optional>

namespace velmora {

struct Jugada {
  int carrera = 0;
  int caballo = 0;
  double monto = 0;
  int tablas = 0;
  int puesto = 0;  // Los Puestos combination code; 0 for the table games
  QString taquilla;
  QString grupo;
  QTime hora;
  QDate fecha;  // the race day
  int juego = 0;
  int moneda = 1;
};

struct Llaves {
  QString llave1, llave2, llave3;
};

// "4"/"2"/"3" + MM + DD of the race day + serial.
QString CodigoBoleto(int juego, const QDate& fecha, qulonglong numero);
// llave1..3: the code enciphered under horse / amount text / race, each + group + code.
Llaves CalcularLlaves(const QString& nuBoleto, int caballo, double monto, int carrera, const QString& grupo);

struct BoletoGuardado {
  qulonglong numero = 0;
  QString nuBoleto;
  Llaves llaves;
};

// Inserts the row and completes it with its code and keys, using the row's own serial.
// Runs inside the caller's transaction so that no row exists without its code and keys.
// Throws ErrorBD.
BoletoGuardado GuardarBoleto(const QSqlDatabase& db, const Jugada& j);

// The same, written only when the group's sold tables of this horse, game and currency plus
// the ticket's stay within the quota; nothing is written otherwise. The caller holds the
// horse's row lock, so no other window can sell in between. Throws ErrorBD.
std::optional<BoletoGuardado> GuardarBoletoDentroDelCupo(const QSqlDatabase& db, const Jugada& j, double cuota);

// After a commit whose answer never came back: whether the ticket is stored, as this window
// wrote it (its row by serial, with this play's window, day, time, values and code). The read
// waits for the row's lock, so a transaction the server still holds is seen once it has been
// committed or rolled back, never half-way. Throws ErrorBD when the server cannot tell yet.
bool BoletoQuedoGuardado(const QSqlDatabase& db, const Jugada& j, const BoletoGuardado& b);

}  // namespace velmora
