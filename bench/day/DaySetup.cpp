/*
 * Builds a fresh race day for the bench over one administration connection. AbrirAdmin opens the
 * named QMYSQL connection, reusing its registration when one exists. CrearDia then creates the
 * database and schema and writes today's settings, the races with their horses, the group quotas,
 * other groups' tickets, the archive and the per-group totals. Last, it reads back which archived
 * tickets belong to each of the bench's windows and the totals before the day, and returns both in
 * the Dia.
 */
#include "day/DaySetup.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>

#include "core/Esquema.h"
#include "core/Sql.h"
#include "support/Archive.h"
#include "support/WindowThreads.h"

namespace velmora::bench {

QSqlDatabase AbrirAdmin(const DatosServidor& s) {
  // Filling a large archive takes longer than the terminal's own connections wait for an answer.
  const QString nombre = QStringLiteral("dia_bench_admin");
  // database(nombre, false) returns the existing registration without opening it, so a second call
  // reconfigures the same connection instead of adding a duplicate name.
  QSqlDatabase db = QSqlDatabase::contains(nombre) ? QSqlDatabase::database(nombre, false)
                                                    : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), nombre);
  // Closed first so the host, credentials and options set below take effect at the open that
  // follows.
  if (db.isOpen()) db.close();
  db.setHostName(s.host);
  db.setPort(s.port);
  db.setUserName(s.user);
  db.setPassword(s.password);
  db.setDatabaseName(s.database);
  // The one-hour read and write timeouts let long archive inserts finish; CLIENT_FOUND_ROWS makes
  // MySQL report rows matched rather than rows changed.
  db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=10;MYSQL_OPT_READ_TIMEOUT=3600;"
                                      "MYSQL_OPT_WRITE_TIMEOUT=3600;CLIENT_FOUND_ROWS"));
  if (!db.open()) throw ErrorBD(QStringLiteral("cannot connect: ") + db.lastError().text());
  return db;
}

Dia CrearDia(const QSqlDatabase& admin, const Parametros& par) {
  Dia d;
  d.hoy = QDate::currentDate();
  CrearBase(admin, par.servidor.database, par.esquema);
  ActualizarEsquema(admin);

  // Tabla Dinámica takes its quota from the group's quota row, Tabla Fija and Los Puestos from
  // the horse row; the keys of today's tickets are verified at every check.
  EjecutarSql(admin,
              QStringLiteral("INSERT INTO configuracion (fecha, carrera, modificar, cab_max, apuesta_max_td, "
                             "apuesta_max_tf, cupo_td_opcion, cupo_tf_opcion, min_vbs, max_vdls, multimoneda, "
                             "dolar_activado, dias, cobroespecial, empresa, rif, impresion_datos, version, venta_pt, "
                             "cupo_pt, opcioncupopt, mostrartf, mostrar_pt, pantalla_tf, por_tablafija) "
                             "VALUES (?, 1, 1, ?, 50, 50, 1, 0, 1, 100000, 1, 1, ?, 1, 'HIPICA VELMORA C.A.', "
                             "'J-12345678-9', 1, ?, 1, 100000, 0, 1, 1, 1, 10)"),
              {d.hoy, kCaballos, kDiasArchivo + 5, kVersionPrograma});
  // The bench's own record of what each race's closing transaction saw.
  EjecutarSql(admin, QStringLiteral("CREATE TABLE bench_cierre (carrera INT PRIMARY KEY, boletos INT NOT NULL) "
                                    "ENGINE=InnoDB"));
  CrearMonedasYGrupos(admin);

  // Enough races for the day, each with its horses; a few Los Puestos codes.
  d.carreras = par.segundos / std::max(1, par.segundosCarrera) + 3;
  const QStringList codigos{QStringLiteral("0,25"), QStringLiteral("-3"), QStringLiteral("33"), QStringLiteral("1120")};
  // Races 1 to d.carreras, which the defaults make 240 / 15 + 3 = 19. Horse n gets puesto
  // codigos[n % 4] and puesto2 codigos[(n + 1) % 4], so horse 1 gets -3 and 33 and horse 3 gets
  // 1120 and 0,25. Its values are 10n and n for Tabla Dinámica and 20n and 2n for Tabla Fija.
  for (int carrera = 1; carrera <= d.carreras; ++carrera)
    for (int n = 1; n <= kCaballos; ++n)
      EjecutarSql(admin,
                  QStringLiteral("INSERT INTO carreras (fecha, carrera, nu_caballo, caballo, valor_td, valor_td2, "
                                 "valor_tf, valor_tf2, apuesta_max_td, apuesta_max_td2, apuesta_max_tf, "
                                 "apuesta_max_tf2, apuesta_max_pt, apuesta_max_pt2, puesto, puesto2) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1000, 1000, ?, ?, ?, ?, ?, ?)"),
                  {d.hoy, carrera, n, QStringLiteral("CABALLO %1-%2").arg(carrera).arg(n), 10 * n, n, 20 * n, 2 * n,
                   par.cupoTablas, par.cupoTablas, par.cupoDinero, par.cupoDinero, codigos[n % codigos.size()],
                   codigos[(n + 1) % codigos.size()]});
  // Columns cab1 to cab18, each set to par.cupoTablas, in one row for each of G1 and G2 and each
  // currency 1 and 2: four rows.
  QStringList cabs, cupos;
  for (int i = 1; i <= 18; ++i) {
    cabs << QStringLiteral("cab%1").arg(i);
    cupos << QString::number(par.cupoTablas);
  }
  for (const QString& g : {QStringLiteral("G1"), QStringLiteral("G2")})
    for (int moneda = 1; moneda <= 2; ++moneda)
      EjecutarSql(admin,
                  QStringLiteral("INSERT INTO venta_cupo_td (ch, id_moneda, %1) VALUES (?, ?, %2)")
                      .arg(cabs.join(u','), cupos.join(u',')),
                  {g, moneda});
  // kBoletosDeFondo rows from the sequence table, all in groups G3 to G9, none in the windows'
  // groups. For seq 9 this gives race 10, horse 10, one table, group G5, game 2, currency 1 and
  // ticket B9.
  EjecutarSql(admin,
              QStringLiteral("INSERT INTO ma_principal (carrera, caballo, monto, tablas, taquilla, grupo, hora, fecha, "
                             "nu_boleto, id_juego, id_moneda, llave1, llave2, llave3) "
                             "SELECT 1 + seq % 10, 1 + seq % %1, 10, 1 + seq % 3, 'otra', CONCAT('G', 3 + seq % 7), "
                             "'10:00:00', ?, CONCAT('B', seq), 1 + seq % 2, 1 + (seq DIV 2) % 2, 'k', 'k', 'k' "
                             "FROM seq_1_to_%2")
                  .arg(kCaballos)
                  .arg(kBoletosDeFondo),
              {d.hoy});

  // The archive: other windows' tickets of the last 60 days in every state a processed day
  // leaves, then each of our windows' prizes and refunds still to pay.
  const auto t0 = Tiempo::now();
  // Numbers 1 to par.archivo go to windows arc01 to arc40 in groups G1 to G9; in each ten
  // consecutive numbers, six get status 0 and one each gets 1, 2, 4 and 3.
  LlenarArchivo(admin, 1, par.archivo, d.hoy, QStringLiteral("CONCAT('arc', LPAD(1 + seq % 40, 2, '0'))"),
                QStringLiteral("CONCAT('G', 1 + seq % 9)"), QStringLiteral("ELT(1 + seq % 10, 0, 0, 0, 0, 0, 0, 1, 2, 4, 3)"));
  // 16 windows times 300 gives 4800 by default; with zero, the second fill is skipped.
  const qint64 propios = qint64(kVentanas) * par.archivadosPorVentana;
  // Numbering continues after par.archivo, so the two ranges share no seq. seq % 16 picks the
  // window (seq 16 is taq01, seq 17 is taq02), and a value below 8 gives G1, the same split as
  // GrupoDe. Every status is 1, 4 or 5, the set counted as payable below.
  if (propios > 0)
    LlenarArchivo(admin, par.archivo + 1, par.archivo + propios, d.hoy,
                  QStringLiteral("CONCAT('taq', LPAD(1 + seq % %1, 2, '0'))").arg(kVentanas),
                  QStringLiteral("IF(seq % %1 < %2, 'G1', 'G2')").arg(kVentanas).arg(kVentanas / 2),
                  QStringLiteral("IF(seq % 3 = 2, ELT(1 + (seq DIV 3) % 3, 1, 4, 5), ELT(1 + (seq DIV 3) % 2, 1, 4))"));
  // Totals per date, group, game and currency over every row in ventas: the sale is both venta and
  // saldo, premios starts at 0, and monto_porpagar sums cobrado of statuses 1, 4 and 5.
  EjecutarSql(admin, QStringLiteral("INSERT INTO ventas_general (fecha, grupo, id_juego, id_moneda, venta, premios, saldo, "
                                    "monto_porpagar) SELECT fecha, grupo, id_juego, id_moneda, SUM(monto), 0, SUM(monto), "
                                    "SUM(IF(estatus IN (1, 4, 5), cobrado, 0)) FROM ventas GROUP BY fecha, grupo, "
                                    "id_juego, id_moneda"));
  std::fprintf(stderr, "  archive: %lld tickets in ventas (%lld of them our windows' prizes) filled in %.1f s\n",
               static_cast<long long>(par.archivo + propios), static_cast<long long>(propios),
               Ms(t0, Tiempo::now()) / 1000);

  d.archivadosPropios.resize(kVentanas);
  {
    QSqlQuery q(admin);
    if (!q.exec(QStringLiteral("SELECT taquilla, nu_boleto FROM ventas WHERE taquilla LIKE 'taq%' ORDER BY numero")))
      throw ErrorBD(q.lastError().text());
    while (q.next()) {
      // The digits after taq give the index, so taq07 becomes 6; anything outside 0 to 15 is
      // dropped.
      const int v = q.value(0).toString().mid(3).toInt() - 1;
      if (v >= 0 && v < kVentanas) d.archivadosPropios[size_t(v)].push_back(q.value(1).toString());
    }
    // Read after the insert above, so the snapshot, keyed by ventas_general id, holds the totals
    // as the day starts.
    if (!q.exec(QStringLiteral("SELECT id, premios, saldo, monto_porpagar FROM ventas_general")))
      throw ErrorBD(q.lastError().text());
    while (q.next())
      d.totalesAntes[q.value(0).toULongLong()] = {q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble()};
  }
  return d;
}

}  // namespace velmora::bench
