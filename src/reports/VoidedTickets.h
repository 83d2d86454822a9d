#pragma once
// The void log of the supervisor's betting house over a date range, entries of every state,
// the newest first, and the rows of rpt_bitacora.
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include "reports/ReportPreparation.h"

namespace velmora {

struct EntradaBitacora {
  qint64 numero = 0;
  int carrera = 0, caballo = 0, tablas = 0, estatus = 0;
  double monto = 0, cobrado = 0;
  QString taquilla, grupo, hora, nuBoleto, motivo, usuario, tipoMotivo;
  QDate fecha;
  int moneda = 1;  // the ticket's currency, for showing its amounts
};

// Throws ErrorBD. A from date after the to date finds nothing.
QList<EntradaBitacora> LeerBitacora(const QSqlDatabase& db, const QDate& desde, const QDate& hasta,
                                    const QString& grupo);

// `monedas`: the currency captions (LeerMonedas), for each entry's own.
TablaReporte FilasRptBitacora(const QList<EntradaBitacora>& entradas, const QDate& desde, const QDate& hasta,
                              const QStringList& monedas);

}  // namespace velmora
