#pragma once
// The day compared with the database once it is over: quotas, tickets whole (code and keys),
// what each clerk was told sold or paid against what is stored, each window's day summary and
// the archive's day totals.
#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <vector>

#include "day/DaySetup.h"
#include "day/DayWindows.h"

namespace velmora::bench {

struct Comparacion {
  long long excedido = 0;
  int doblePago = 0, medios = 0, totalesMal = 0;
  int dichosVendidos = 0, guardados = 0, perdidos = 0, fantasmas = 0;
  int dichosPagados = 0, pagados = 0, pagadosSinDecir = 0, dichosSinPagar = 0;
  int vendidosTrasCierre = 0, ganadoresSinMarcar = 0, retiradosSinDevolver = 0, fueraDelDia = 0;
};

Comparacion Verificar(const QSqlDatabase& admin, const Parametros& par, const Dia& d,
                        const std::vector<ResultadoTaquilla>& taquillas);

}  // namespace velmora::bench
