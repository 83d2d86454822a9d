#pragma once
// The cash balance of every ticket window of the group for one game and currency on the
// business day, optionally over a race range: sales, paid prizes, prizes still to pay, the
// balance and the cash in the drawer, with their totals. Read-only.
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace velmora {

struct PedidoCuadreCaja {
  QDate fecha;
  QString grupo;
  QString carreraInicial, carreraFinal;  // the race boxes as typed
  std::optional<int> juego;              // nullopt: a name that matched no game
  int moneda = 1;
};

struct FilaCuadreCaja {
  QString taquilla;
  double venta = 0, premios = 0, porPagar = 0;

  double Saldo() const { return venta - premios - porPagar; }
  double MontoCaja() const { return venta - premios; }
};

struct CuadreCaja {
  QList<FilaCuadreCaja> filas;  // one per window that sold, by window name
  FilaCuadreCaja Total() const;
};

// Throws ErrorBD.
CuadreCaja CalcularCuadreCaja(const QSqlDatabase& db, const PedidoCuadreCaja& p);

// The five amounts of a row (VENTA, PREMIOS, POR PAGAR, SALDO, MONTO CAJA) in the money
// format of the currency caption.
QStringList TextosCuadreCaja(const FilaCuadreCaja& f, const QString& etiquetaMoneda);

}  // namespace velmora
