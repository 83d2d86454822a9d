#include "day/DayOffice.h"

#include <QList>
#include <QPair>
#include <QSet>

#include <algorithm>
#include <functional>
#include <random>

#include "core/Sql.h"
#include "support/WindowThreads.h"

namespace velmora::bench {

bool gOficinaConCupos = true;

namespace {

// The office's transactions each begin with the rows of every quota of the horses they change
// (what each sale of them writes first), so that on a cluster they conflict at certification
// with a sale of those horses on another node; then the settings and horse rows, which a sale
// reads with locks; only then the tickets, which by then hold every sale ordered before.
void TocarCupos(const QSqlDatabase& db, const QDate& dia, int carrera = 0, int caballo = 0) {
  if (!gOficinaConCupos) return;
  EjecutarSql(db,
              QStringLiteral("INSERT INTO cupo_venta (fecha, id_carrera, grupo, id_juego, id_moneda, oficina) "
                             "SELECT h.fecha, h.id_carrera, g.grupo, j.seq, m.seq, 1 FROM carreras h JOIN grupos g "
                             "JOIN seq_1_to_3 j JOIN seq_1_to_2 m WHERE h.fecha = ? AND (? = 0 OR h.carrera = ?) AND "
                             "(? = 0 OR h.nu_caballo = ?) ON DUPLICATE KEY UPDATE oficina = oficina + 1"),
              {dia, carrera, carrera, caballo, caballo});
}

// The business day archived and turned in one transaction: the day moves first, so that no
// sale of it can land after the copy; then the tickets go to ventas and their totals to
// ventas_general, and leave ma_principal.
void ArchivarYCambiarDia(const QSqlDatabase& db, const QDate& dia) {
  Transaccion t(db);
  TocarCupos(db, dia);
  EjecutarSql(db, QStringLiteral("UPDATE configuracion SET fecha = ?, modificar = 0, venta_pt = 0"), {dia.addDays(1)});
  EjecutarSql(db,
              QStringLiteral("INSERT INTO ventas (carrera, caballo, monto, tablas, puesto, taquilla, grupo, hora, fecha, "
                             "estatus, nu_boleto, cobrado, fecha_cobro, id_juego, id_moneda, llave1, llave2, llave3, "
                             "llave4, ch) SELECT m.carrera, m.caballo, m.monto, m.tablas, m.puesto, m.taquilla, m.grupo, "
                             "m.hora, m.fecha, m.estatus, m.nu_boleto, m.cobrado, m.fecha_cobro, m.id_juego, "
                             "m.id_moneda, m.llave1, m.llave2, m.llave3, m.llave4, COALESCE(g.ch, '') FROM ma_principal m "
                             "LEFT JOIN grupos g ON g.grupo = m.grupo WHERE m.fecha = ? ORDER BY m.numero"),
              {dia});
  EjecutarSql(db,
              QStringLiteral("INSERT INTO ventas_general (fecha, grupo, id_juego, id_moneda, venta, premios, saldo, "
                             "monto_porpagar) SELECT fecha, grupo, id_juego, id_moneda, SUM(monto), "
                             "SUM(IF(estatus IN (2, 3), cobrado, 0)), SUM(monto) - SUM(IF(estatus IN (2, 3), cobrado, 0)), "
                             "SUM(IF(estatus IN (1, 4, 5), cobrado, 0)) FROM ma_principal WHERE fecha = ? "
                             "GROUP BY fecha, grupo, id_juego, id_moneda"),
              {dia});
  EjecutarSql(db, QStringLiteral("DELETE FROM ma_principal WHERE fecha = ?"), {dia});
  t.Confirmar();
}

}  // namespace

void CorrerAdministracion(Comun& c, const Parametros& par, std::latch& salida, ResultadoAdministracion& out) {
  const QString nombre = QStringLiteral("dia_administracion");
  const DatosServidor& s = par.servidor;
  // On a cluster it writes through whichever node answers, the one it used first.
  QList<QPair<QString, int>> servidores{{s.host, s.port}};
  for (const QString& nodo : par.nodos) servidores.append({nodo.section(u':', 0, 0), nodo.section(u':', 1, 1).toInt()});
  auto abrir = [&] {
    for (const auto& [host, port] : servidores) {
      QString error;
      if (AbrirConexion(nombre, host, port, s.database, s.user, s.password, &error)) return true;
    }
    return false;
  };
  abrir();
  // A step is one transaction: run again whole when the server refuses it (a certification
  // conflict with a sale included).
  auto paso = [&](const std::function<void(const QSqlDatabase&)>& f) {
    for (;;) {
      try {
        f(QSqlDatabase::database(nombre, false));
        return;
      } catch (const ErrorBD&) {
        ++out.reintentos;
        if (c.abandonar) return;
        Dormir(200);
        abrir();
      }
    }
  };
  const QDate hoy = c.dia.hoy;
  // The races end when the day's last seconds begin (the main thread says when).
  auto diaTerminado = [&] { return c.fin || c.soloVenta; };
  std::mt19937 azar(par.semilla);
  std::uniform_int_distribution<int> caballo(1, kCaballos), paso10(-2, 2), premio(20, 60), moneda(0, 1);
  salida.arrive_and_wait();
  for (int carrera = 1; !diaTerminado() && carrera < c.dia.carreras; ++carrera) {
    const double cierre = c.Segundos() + par.segundosCarrera;
    const double mitad = c.Segundos() + par.segundosCarrera / 2.0;
    QSet<int> retirados;
    bool retiroHecho = false;
    while (!diaTerminado() && c.Segundos() < cierre) {
      Dormir(std::min(1000.0, 1000 * (cierre - c.Segundos())));
      if (diaTerminado()) break;
      // Tabla Dinámica moves with the money on the horse.
      const int h = caballo(azar), delta = paso10(azar);
      paso([&](const QSqlDatabase& db) {
        Transaccion t(db);
        TocarCupos(db, hoy, carrera, h);
        EjecutarSql(db,
                    QStringLiteral("UPDATE carreras SET valor_td = GREATEST(1, valor_td + ?), valor_td2 = "
                                   "GREATEST(1, valor_td2 + ?) WHERE fecha = ? AND carrera = ? AND nu_caballo = ?"),
                    {delta, delta, hoy, carrera, h});
        t.Confirmar();
      });
      ++out.cambiosDeValor;
      if (!retiroHecho && c.Segundos() >= mitad) {
        retiroHecho = true;
        if (moneda(azar) == 0) {
          // The withdrawal and its refunds: every ticket on the horse gets its stake back.
          const int r = caballo(azar);
          retirados.insert(r);
          paso([&](const QSqlDatabase& db) {
            Transaccion t(db);
            TocarCupos(db, hoy, carrera, r);
            EjecutarSql(db,
                        QStringLiteral("UPDATE carreras SET retirado = 1, retirado2 = 1, retirado_tf = 1, "
                                       "retirado_tf2 = 1, retirado_pt = 1, retirado_pt2 = 1 WHERE fecha = ? AND "
                                       "carrera = ? AND nu_caballo = ?"),
                        {hoy, carrera, r});
            EjecutarSql(db,
                        QStringLiteral("UPDATE ma_principal SET estatus = 4, cobrado = monto WHERE fecha = ? AND "
                                       "carrera = ? AND caballo = ? AND estatus = 0"),
                        {hoy, carrera, r});
            t.Confirmar();
          });
          ++out.retiros;
        }
      }
    }
    if (diaTerminado()) break;
    int ganador = caballo(azar);
    while (retirados.contains(ganador)) ganador = caballo(azar);
    int empate = 0;
    if (carrera % 3 == 0) {
      empate = caballo(azar);
      while (empate == ganador || retirados.contains(empate)) empate = caballo(azar);
      ++out.empates;
    }
    const int porTabla = premio(azar);
    // The race closed and resulted in one transaction: closed first, so that every ticket the
    // statements below can miss is a ticket no sale can write any more.
    paso([&](const QSqlDatabase& db) {
      Transaccion t(db);
      TocarCupos(db, hoy, carrera);
      EjecutarSql(db, QStringLiteral("UPDATE configuracion SET modificar = 0, venta_pt = 0"));
      EjecutarSql(db,
                  QStringLiteral("REPLACE INTO bench_cierre (carrera, boletos) SELECT ?, COUNT(*) FROM ma_principal "
                                 "WHERE fecha = ? AND carrera = ?"),
                  {carrera, hoy, carrera});
      EjecutarSql(db,
                  QStringLiteral("UPDATE ma_principal m JOIN carreras c ON c.fecha = m.fecha AND c.carrera = m.carrera "
                                 "AND c.nu_caballo = m.caballo SET m.estatus = 4, m.cobrado = m.monto "
                                 "WHERE m.fecha = ? AND m.carrera = ? AND m.estatus = 0 AND (c.retirado = 1 OR "
                                 "c.retirado2 = 1 OR c.retirado_tf = 1 OR c.retirado_tf2 = 1 OR c.retirado_pt = 1 OR "
                                 "c.retirado_pt2 = 1)"),
                  {hoy, carrera});
      EjecutarSql(db,
                  QStringLiteral("UPDATE ma_principal SET estatus = 1, cobrado = IF(id_juego = 3, monto * 2, ? * tablas) "
                                 "WHERE fecha = ? AND carrera = ? AND caballo = ? AND estatus = 0"),
                  {porTabla, hoy, carrera, ganador});
      if (empate)
        EjecutarSql(db,
                    QStringLiteral("UPDATE ma_principal SET estatus = 5, cobrado = monto WHERE fecha = ? AND carrera = ? "
                                   "AND caballo = ? AND id_juego = 3 AND estatus IN (0, 1)"),
                    {hoy, carrera, empate});
      EjecutarSql(db, QStringLiteral("UPDATE carreras SET win = ?, win_ganadores = 1 WHERE fecha = ? AND carrera = ?"),
                  {ganador, hoy, carrera});
      t.Confirmar();
    });
    ++out.carrerasCerradas;
    Dormir(300);  // between two races
    paso([&](const QSqlDatabase& db) {
      EjecutarSql(db, QStringLiteral("UPDATE configuracion SET carrera = ?, modificar = 1, venta_pt = 1"), {carrera + 1});
    });
  }
  // The last seconds: the windows only sell (a customer's check waits for the next day) while
  // the office archives the day and turns it under them.
  if (!c.fin) {
    Dormir(500);
    paso([&](const QSqlDatabase& db) { ArchivarYCambiarDia(db, hoy); });
    out.diaCambiado = true;
  }
  CerrarConexion(nombre);
}

}  // namespace velmora::bench
