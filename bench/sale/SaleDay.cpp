/*
 * Prepares and measures the sale benchmark's database day. It maps each window to a cluster node,
 * sizes quotas to a scenario's demand, reads server status counters and process CPU time, and
 * builds a fresh database holding one day on sale. CrearDia runs through the admin connection and
 * fills configuration, races, quota rows and background tickets. The counter readers are taken
 * before and after a run, and the caller subtracts the two readings. Estado throws ErrorBD when
 * its query fails, while Reejecutadas skips nodes it cannot reach.
 */
#include "sale/SaleDay.h"

#include <QFile>
#include <QSqlQuery>

#include <algorithm>
#include <unistd.h>

#include "core/Codes.h"
#include "core/Esquema.h"
#include "core/Sql.h"
#include "support/Archive.h"

namespace velmora::bench {

QPair<QString, int> NodoDe(const Servidor& s, int ventana) {
  // Without nodes every window uses the single configured server.
  if (s.nodos.isEmpty()) return {s.host, s.port};
  // Round robin over the nodes: window 5 with 3 nodes goes to node 2. The port is the text after
  // the colon, and a missing one reads as 0.
  const QString nodo = s.nodos[ventana % s.nodos.size()];
  return {nodo.section(u':', 0, 0), nodo.section(u':', 1, 1).toInt()};
}

long long Reejecutadas(const Servidor& s) {
  long long total = 0;
  // Zero when there are no nodes. Each node adds its certification failures and brute-force
  // aborts.
  for (int i = 0; i < s.nodos.size(); ++i) {
    const auto [host, port] = NodoDe(s, i);
    const QString nombre = QStringLiteral("nodo_estado_%1").arg(i);
    {
      QString error;
      // No database name is needed for global status. A node that refuses the connection
      // contributes nothing.
      if (!AbrirConexion(nombre, host, port, QString(), s.user, s.password, &error)) continue;
      QSqlQuery q(QSqlDatabase::database(nombre, false));
      if (q.exec(QStringLiteral("SHOW GLOBAL STATUS WHERE Variable_name IN ('wsrep_local_cert_failures', "
                                "'wsrep_local_bf_aborts')")))
        while (q.next()) total += q.value(1).toLongLong();
    }
    CerrarConexion(nombre);
  }
  return total;
}

int CupoPara(const Escenario& e) {
  // What the day has already sold must not fill the horses: only the cost of summing it shows.
  if (e.vendidosAntes >= 0) return 1000000000;
  if (e.puestos) {
    // For example, 16 windows × 40 plays gives 12800 in money, and 0.7 × 12800 / 28 = 320 per
    // horse and currency.
    const double dinero = 20.0 * e.ventanas * e.intentos;  // 10-30 a play
    return std::max(30, static_cast<int>(0.7 * dinero / (kCaballos * 2)));
  }
  // For example, 16 windows × 80 plays gives 2560 tables, and 0.7 × 2560 / 56 = 32 per cell. A
  // single play would give 0, so the floor of 3 applies.
  const double tablas = 2.0 * e.ventanas * e.intentos;  // 1-3 tables a play
  return std::max(3, static_cast<int>(0.7 * tablas / kCeldas));
}

QMap<QString, long long> Estado(const QSqlDatabase& db, const QString& alcance, const QStringList& nombres) {
  QSqlQuery q(db);
  // The names are joined into an IN list, so {"a","b"} becomes IN ('a','b'). alcance is inserted
  // as SESSION or GLOBAL.
  if (!q.exec(QStringLiteral("SHOW %1 STATUS WHERE Variable_name IN ('%2')").arg(alcance, nombres.join(QStringLiteral("','")))))
    throw ErrorBD(QStringLiteral("SHOW STATUS failed"));
  QMap<QString, long long> m;
  while (q.next()) m[q.value(0).toString()] = q.value(1).toLongLong();
  return m;
}

Sentencias SentenciasServidor(const QSqlDatabase& db) {
  const auto m = Estado(db, QStringLiteral("SESSION"),
                        {QStringLiteral("Com_stmt_execute"), QStringLiteral("Com_begin"), QStringLiteral("Com_commit"),
                         QStringLiteral("Com_rollback")});
  return {m.value(QStringLiteral("Com_stmt_execute")) + m.value(QStringLiteral("Com_begin")) +
              m.value(QStringLiteral("Com_commit")),
          m.value(QStringLiteral("Com_rollback"))};
}

double CpuMs(qint64 pid) {
  QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QString linea = QString::fromLatin1(f.readAll());
  // Fields after the command name, which is in parentheses and may hold spaces.
  const QStringList campos = linea.mid(linea.lastIndexOf(u')') + 2).split(u' ');
  if (campos.size() < 13) return -1;
  const long tics = sysconf(_SC_CLK_TCK);
  // With 100 ticks a second, 250 ticks read as 2500 ms.
  return 1000.0 * static_cast<double>(campos[11].toLongLong() + campos[12].toLongLong()) / static_cast<double>(tics);
}

void CrearDia(const QSqlDatabase& admin, const QString& base, const QString& esquema, const QDate& dia, int cupo,
              int vendidosAntes) {
  CrearBase(admin, base, esquema);
  ActualizarEsquema(admin);

  // Table Dinámica takes its quota from the group's quota row, Tabla Fija from the horse row:
  // both paths of the check run.
  EjecutarSql(admin,
              QStringLiteral("INSERT INTO configuracion (fecha, carrera, modificar, cab_max, apuesta_max_td, "
                             "apuesta_max_tf, cupo_td_opcion, cupo_tf_opcion, min_vbs, max_vdls, multimoneda, "
                             "dolar_activado, dias, empresa, rif, impresion_datos, version, venta_pt, cupo_pt, "
                             "opcioncupopt) "
                             "VALUES (?, ?, 1, ?, 50, 50, 1, 0, 1, 100000, 1, 1, 5, 'HIPICA VELMORA C.A.', "
                             "'J-12345678-9', 1, ?, 1, 100000, 0)"),
              {dia, kCarrera, kCaballos, kVersionPrograma});
  CrearMonedasYGrupos(admin);
  // Ten races of kCaballos horses each, all with every limit set to the quota. Horse 3 sells
  // Dinámica at 30 and Fija at 60.
  for (int carrera = 1; carrera <= 10; ++carrera)
    for (int n = 1; n <= kCaballos; ++n)
      EjecutarSql(admin,
                  QStringLiteral("INSERT INTO carreras (fecha, carrera, nu_caballo, caballo, valor_td, valor_td2, "
                                 "valor_tf, valor_tf2, apuesta_max_td, apuesta_max_td2, apuesta_max_tf, "
                                 "apuesta_max_tf2, apuesta_max_pt, apuesta_max_pt2, puesto, puesto2) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0,25', '-3')"),
                  {dia, carrera, n, QStringLiteral("CABALLO %1-%2").arg(carrera).arg(n), 10 * n, n, 20 * n, 2 * n,
                   cupo, cupo, cupo, cupo, cupo, cupo});
  // Columns cab1 to cab18, each set to the quota, in one row per currency.
  QStringList cabs, cupos;
  for (int i = 1; i <= 18; ++i) {
    cabs << QStringLiteral("cab%1").arg(i);
    cupos << QString::number(cupo);
  }
  for (int moneda = 1; moneda <= 2; ++moneda)
    EjecutarSql(admin,
                QStringLiteral("INSERT INTO venta_cupo_td (ch, id_moneda, %1) VALUES (?, ?, %2)")
                    .arg(cabs.join(u','), cupos.join(u',')),
                {kGrupo, moneda});
  // Background rows from the seq_1_to_N sequence table. Every ninth row belongs to the sold group
  // but is dated yesterday; the rest are today's rows of groups G2 to G9. For example, seq 9 is G1
  // yesterday, and seq 10 is G4 today.
  EjecutarSql(admin,
              QStringLiteral("INSERT INTO ma_principal (carrera, caballo, monto, tablas, taquilla, grupo, hora, fecha, "
                             "nu_boleto, id_juego, id_moneda, llave1, llave2, llave3) "
                             "SELECT 1 + seq % 10, 1 + seq % %1, 10, 1 + seq % 3, 'otra', "
                             "IF(seq % 9 = 0, ?, CONCAT('G', 2 + seq % 8)), '10:00:00', "
                             "IF(seq % 9 = 0, ?, ?), CONCAT('B', seq), 1 + seq % 2, 1 + (seq DIV 2) % 2, "
                             "'k', 'k', 'k' FROM seq_1_to_%2")
                  .arg(kCaballos)
                  .arg(kBoletosDeFondo),
              {kGrupo, dia.addDays(-1), dia});
  // The group's own tickets of the day so far, spread over the day's races, a tenth of them
  // on the race the windows sell, over all its horses, games and currencies.
  if (vendidosAntes > 0)
    EjecutarSql(admin,
                QStringLiteral("INSERT INTO ma_principal (carrera, caballo, monto, tablas, taquilla, grupo, hora, fecha, "
                               "nu_boleto, id_juego, id_moneda, llave1, llave2, llave3) "
                               "SELECT IF(seq % 10 = 0, 1, 2 + seq % 9), 1 + (seq DIV 10) % %1, 10, 1, 'antes', ?, "
                               "'09:00:00', ?, CONCAT('A', seq), 1 + (seq DIV 140) % 2, 1 + (seq DIV 280) % 2, "
                               "'k', 'k', 'k' FROM seq_1_to_%2")
                    .arg(kCaballos)
                    .arg(vendidosAntes),
                {kGrupo, dia});
}

}  // namespace velmora::bench
