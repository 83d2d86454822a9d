#include "reports/ResultsReports.h"

#include "core/Sql.h"
#include "reports/ReportInputs.h"

namespace velmora {
namespace {

const QString kPagados = QStringLiteral("(estatus=2 OR estatus=3)");
const QString kPorPagar = QStringLiteral("(estatus=1 OR estatus=4 OR estatus=5)");

}  // namespace

Mensaje MensajeFechaPosterior() {
  return {QStringLiteral(" La fecha debe ser menor ó igual a las ventas registradas"),
          QStringLiteral("Validación de Datos"), Icono::Error};
}

ResultadoResultados BuscarResultados(const QSqlDatabase& db, const PedidoResultados& p, const JuegosConsola& juegos,
                                     const QString& grupo, const QDate& hoy) {
  ResultadoResultados r;
  if (p.dia > hoy) {
    r.rechazo = MensajeFechaPosterior();
    return r;
  }
  const JuegoElegido juego = ElegirJuego(p.juego, juegos);
  r.archivo = p.dia < hoy;
  const QString tabla = r.archivo ? QStringLiteral("ventas") : QStringLiteral("ma_principal");
  const bool porTaquilla = p.desglose == Desglose::PorTaquilla;

  {
    QVariantList v{p.dia, grupo};
    QString sql =
        porTaquilla
            ? QStringLiteral("SELECT m.taquilla AS taquilla, SUM(m.monto) AS venta, m.fecha FROM %1 m "
                             "WHERE m.fecha = ? AND m.grupo = ?")
                      .arg(tabla) +
                  juego.Condicion(QStringLiteral("m.id_juego"), v) +
                  QStringLiteral(" AND m.id_moneda = ? GROUP BY m.taquilla, m.fecha ORDER BY m.taquilla")
            : QStringLiteral("SELECT v.carrera, SUM(v.monto) AS jugado, v.grupo FROM %1 v "
                             "WHERE v.fecha = ? AND v.grupo = ?")
                      .arg(tabla) +
                  juego.Condicion(QStringLiteral("v.id_juego"), v) +
                  QStringLiteral(" AND v.id_moneda = ? GROUP BY v.carrera, v.grupo ORDER BY v.carrera");
    v << p.moneda;
    Consulta c(db, sql);
    c.Con(v).Ejecutar();
    while (c.Siguiente()) {
      FilaResultados f;
      if (porTaquilla) {
        f.taquilla = c.Texto(QStringLiteral("taquilla"));
        f.jugado = c.Real(QStringLiteral("venta"));
      } else {
        f.carrera = c.Entero(QStringLiteral("carrera"));
        f.jugado = c.Real(QStringLiteral("jugado"));
      }
      r.filas << f;
    }
  }

  // The prizes of each window are summed within the group as well: a window name is unique
  // only as long as no two houses ever reuse one, and a prize of another house must not be
  // taken for this one's.
  auto premios = [&](const FilaResultados& f, const QString& alias, const QString& estados) {
    QVariantList v;
    QString sql;
    if (porTaquilla) {
      sql = QStringLiteral("SELECT SUM(cobrado) AS %1 FROM %2 WHERE %3 AND taquilla = ? AND fecha = ?")
                .arg(alias, tabla, estados);
      v << f.taquilla << p.dia;
      sql += juego.Condicion(QStringLiteral("id_juego"), v) + QStringLiteral(" AND id_moneda = ? AND grupo = ?");
      v << p.moneda << grupo;
    } else {
      sql = QStringLiteral("SELECT v.carrera, SUM(v.cobrado) AS %1 FROM %2 v WHERE %3 AND v.grupo = ? AND "
                           "v.fecha = ? AND v.carrera = ?")
                .arg(alias, tabla, estados);
      v << grupo << p.dia << f.carrera;
      sql += juego.Condicion(QStringLiteral("v.id_juego"), v) +
             QStringLiteral(" AND v.id_moneda = ? GROUP BY v.carrera");
      v << p.moneda;
    }
    Consulta c(db, sql);
    c.Con(v).Ejecutar();
    return c.Siguiente() ? SumaPositiva(c.Valor(alias)) : 0.0;
  };
  for (FilaResultados& f : r.filas) {
    f.cobrado = premios(f, QStringLiteral("monto_cobrado"), kPagados);
    f.porPagar = premios(f, QStringLiteral("monto_porpagar"), kPorPagar);
  }
  return r;
}

TablaReporte FilasResultados(const ResultadoResultados& r, const PedidoResultados& p, const QString& ch) {
  TablaReporte t;
  const bool porTaquilla = p.desglose == Desglose::PorTaquilla;
  t.tabla = porTaquilla ? QStringLiteral("rpt_resultadostaqs") : QStringLiteral("rpt_resultadoscarreras");
  t.columnas = {porTaquilla ? QStringLiteral("taquilla") : QStringLiteral("carrera"),
                QStringLiteral("jugado"),
                QStringLiteral("cobrado"),
                QStringLiteral("monto_porpagar"),
                QStringLiteral("total"),
                QStringLiteral("fecha"),
                QStringLiteral("ch"),
                QStringLiteral("juego")};
  const QString juego = p.juego.isEmpty() ? kTodos : p.juego;
  const QString dia = DiaReporte(p.dia);
  for (const FilaResultados& f : r.filas)
    t.filas << QVariantList{porTaquilla ? QVariant(f.taquilla) : QVariant(f.carrera),
                            f.jugado,
                            f.cobrado,
                            f.porPagar,
                            f.Total(),
                            dia,
                            ch,
                            juego};
  return t;
}

}  // namespace velmora
