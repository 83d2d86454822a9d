#pragma once
// The ticket window's status line: what the last play did (a ticket sold, a ticket paid) and
// what the window has sold so far in the day, so that the clerk sees the result on screen
// and not only on the printout.
#include <QSqlDatabase>
#include <QString>

namespace velmora {

struct VentaMostrada {
  QString nuBoleto;
  int juego = 0;
  int tablas = 0;
  int caballo = 0;
  QString puesto;  // Los Puestos: the play's short code
  double monto = 0;
};

// "VENDIDO 212134 — 2 TABLAS CAB 3 — Bs.S120,00"; Los Puestos names the play instead of the
// tables ("VENDIDO 312134 — PUESTO 1 CAB 3 — Bs.S40,00").
QString LineaVendido(const VentaMostrada& v, const QString& etiquetaMoneda);

// "PAGADO 212131 — Bs.S50,00"; monto is the amount as the verdict showed it.
QString LineaPagado(const QString& nuBoleto, const QString& monto);

struct DiaVentana {
  qint64 boletos = 0;
  double monto = 0;
};

// What the window sold in the day's tables in one currency, every game. Throws ErrorBD.
DiaVentana LeerDiaVentana(const QSqlDatabase& db, const QString& taquilla, int moneda);

// "HOY: 3 BOLETOS — Bs.S360,00" ("1 BOLETO" for one).
QString LineaDiaVentana(const DiaVentana& d, const QString& etiquetaMoneda);

}  // namespace velmora
