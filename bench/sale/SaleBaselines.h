#pragma once
// What the sale's figures are read against: the floor (the smallest write a sale could ever
// be, on the same server in the same run) and the replaced counter program's sale under the
// same load (its statements, no transaction, no lock), kept only to show what the mends buy
// and what they cost.
#include <QSqlDatabase>
#include <QString>

#include "sale/SaleDay.h"

namespace velmora::bench {

// The machine's limit: N windows writing the smallest transaction a sale could be, as fast as
// they can, each on its own connection.
void Piso(const QSqlDatabase& admin, const Servidor& s, int ventanas, int escrituras);

// The replaced program's sale under the same load as a sale scenario: what it overran.
void Original(const QSqlDatabase& admin, const Servidor& s, const QString& esquema, const Escenario& esc);

}  // namespace velmora::bench
