/*
 * Builds the database a benchmark runs on and fills its ticket archive. CrearBase drops and
 * recreates the database and runs the central script in it; CrearMonedasYGrupos then adds the
 * currencies and groups. LlenarArchivo inserts archive rows in batches through the server's
 * seq_X_to_Y tables, building each code in SQL from the same seq terms that CodigoArchivado uses,
 * so a benchmark can predict any row's code.
 */
#include "support/Archive.h"

#include <algorithm>

#include "core/Codes.h"
#include "core/Sql.h"

namespace velmora::bench {

void CrearBase(const QSqlDatabase& admin, const QString& base, const QString& esquema) {
  // The order is required: after the drop and create, USE makes the new database current so that
  // the script's tables land in `base`; the name is spliced into the SQL as text, not bound.
  EjecutarSql(admin, QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(base));
  EjecutarSql(admin, QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(base));
  EjecutarSql(admin, QStringLiteral("USE `%1`").arg(base));
  EjecutarScript(admin, esquema);
}

void CrearMonedasYGrupos(const QSqlDatabase& admin) {
  EjecutarSql(admin, QStringLiteral("INSERT INTO monedas (id_moneda, moneda) VALUES (1, 'BS'), (2, '$')"));
  // Nine groups; the group name and its ch are bound as parameters, and the remaining columns are
  // fixed to 1.
  for (int g = 1; g <= 9; ++g)
    EjecutarSql(admin,
                QStringLiteral("INSERT INTO grupos (grupo, ch, ticket_cobro, mostrar_tf, mostrar_pt, Mostrar_td) "
                               "VALUES (?, ?, 1, 1, 1, 1)"),
                {QStringLiteral("G%1").arg(g), QStringLiteral("CENTRO G%1").arg(g)});
}

QString CodigoArchivado(qint64 seq, const QDate& hoy) {
  // Worked example: with seq 125, 125 % 60 is 5, so the day is hoy minus 6. The digit index is 1 +
  // 125 % 3 = 3, which gives DigitoJuego(3) + that day's MMdd + "125".
  const QDate dia = hoy.addDays(-(1 + seq % kDiasArchivo));
  return DigitoJuego(1 + static_cast<int>(seq % 3)) + dia.toString(QStringLiteral("MMdd")) + QString::number(seq);
}

void LlenarArchivo(const QSqlDatabase& db, qint64 desde, qint64 hasta, const QDate& hoy, const QString& taquilla,
                   const QString& grupo, const QString& estados) {
  // Batches of kLote, the last one capped by std::min. For example, 1..2500000 runs as 1..1000000,
  // 1000001..2000000 and 2000001..2500000. taquilla, grupo and estados are spliced in as SQL text,
  // so the caller passes quoted literals or expressions; both ? placeholders are bound to hoy.
  for (qint64 lote = desde; lote <= hasta; lote += kLote)
    EjecutarSql(db,
                QStringLiteral(
                    "INSERT INTO ventas (carrera, caballo, monto, tablas, taquilla, grupo, hora, fecha, estatus, "
                    "nu_boleto, cobrado, id_juego, id_moneda, ch) "
                    "SELECT 1 + seq % 12, 1 + seq % 14, 10 * (1 + seq % 5), IF(seq % 3 = 2, 0, 1 + seq % 5), %3, %4, "
                    "'12:00:00', DATE_SUB(?, INTERVAL 1 + seq % %5 DAY), %6, "
                    "CONCAT(ELT(1 + seq % 3, '4', '2', '3'), DATE_FORMAT(DATE_SUB(?, INTERVAL 1 + seq % %5 DAY), "
                    "'%m%d'), seq), 20 * (1 + seq % 5), 1 + seq % 3, 1 + (seq DIV 3) % 2, 'CENTRO' "
                    "FROM seq_%1_to_%2")
                    .arg(lote)
                    .arg(std::min(hasta, lote + kLote - 1))
                    .arg(taquilla, grupo)
                    .arg(kDiasArchivo)
                    .arg(estados),
                {hoy, hoy});
}

}  // namespace velmora::bench
