#pragma once
// The database a benchmark's day runs on: created afresh from the central script, and its
// archive of tickets of the 60 days before today in ventas, filled by the server's sequence
// engine a million rows at a time.
#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace velmora::bench {

inline constexpr int kLote = 1000000;    // archive rows per INSERT ... SELECT
inline constexpr int kDiasArchivo = 60;  // the archive spans the 60 days before today

// Drops the database `base`, creates it again, makes it the connection's own and runs the
// central script `esquema` in it. Throws ErrorBD.
void CrearBase(const QSqlDatabase& admin, const QString& base, const QString& esquema);

// The two currencies (1 "BS", 2 "$") and the nine groups G1..G9 ("CENTRO G1" ...), each paying
// its tickets and showing every game. Throws ErrorBD.
void CrearMonedasYGrupos(const QSqlDatabase& admin);

// The code the archive fill gives row `seq`: game digit, MMDD of its day, the sequence number.
QString CodigoArchivado(qint64 seq, const QDate& hoy);

// The archive rows [desde, hasta] (sequence numbers), in batches of kLote: every game and
// currency, 12 races of 14 horses; the window, the group and the state of each row are SQL
// over `seq` (or literals). Codes follow CodigoArchivado. Throws ErrorBD.
void LlenarArchivo(const QSqlDatabase& db, qint64 desde, qint64 hasta, const QDate& hoy, const QString& taquilla,
                   const QString& grupo, const QString& estados);

}  // namespace velmora::bench
