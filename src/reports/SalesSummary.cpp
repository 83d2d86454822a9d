#include "reports/SalesSummary.h"

#include <QMap>
#include <algorithm>

#include "core/Sql.h"
#include "domain/Cifras.h"
#include "core/Tablas.h"
#include "reports/ReportInputs.h"

namespace velmora {

ResultadoResumen ResumirVentas(const QSqlDatabase& db, const PedidoResumen& p, const JuegosConsola& juegos,
                               const QString& grupo, const QDate& hoy) {
  ResultadoResumen r;
  // A range that ends before it starts holds no day. Taken as it stood, a range from after the
  // business day back to it would still have read the business day's tickets.
  if (p.desde > p.hasta) return r;
  const JuegoElegido juego = ElegirJuego(p.juego, juegos);

  if (p.desde < hoy) {
    // The days before the business day only: that day's own figures come from its live
    // tickets below, and a stored row of it as well would count the day twice. The stored
    // totals are kept per game and currency; a day of every game is the sum of its games' rows,
    // so the report keeps one row per day, in day order.
    r.leyoTotales = true;
    QVariantList v{p.desde, std::min(p.hasta, hoy.addDays(-1)), grupo};
    const QString sql = QStringLiteral("SELECT fecha, grupo, SUM(venta) AS venta, SUM(premios) AS premios, "
                                       "SUM(saldo) AS saldo, SUM(monto_porpagar) AS monto_porpagar "
                                       "FROM ventas_general WHERE fecha BETWEEN ? AND ? AND grupo = ?") +
                        juego.Condicion(QStringLiteral("id_juego"), v) +
                        QStringLiteral(" AND id_moneda = ? GROUP BY fecha, grupo ORDER BY fecha, grupo");
    v << p.moneda;
    Consulta c(db, sql);
    c.Con(v).Ejecutar();
    while (c.Siguiente()) {
      FilaResumen f;
      f.grupo = c.Texto(QStringLiteral("grupo"));
      f.fecha = c.Valor(QStringLiteral("fecha")).toDate();
      f.venta = c.Real(QStringLiteral("venta"));
      f.premios = c.Real(QStringLiteral("premios"));
      f.porPagar = c.Real(QStringLiteral("monto_porpagar"));
      // The stored balance still holds what is owed to customers; the report shows it without.
      f.saldo = c.Real(QStringLiteral("saldo")) - f.porPagar;
      r.filas << f;
    }
  }

  if (p.hasta == hoy) {
    r.leyoDia = true;
    FiltroBoletos f;
    f.Igual(QStringLiteral("grupo"), grupo);
    juego.Filtrar(f);
    f.Igual(QStringLiteral("id_moneda"), p.moneda);
    for (const auto& e : SumarCifras(db, QStringLiteral("ma_principal"), p.hasta, f, QStringLiteral("grupo"))) {
      FilaResumen fila;
      fila.grupo = e.clave.toString();
      fila.fecha = p.hasta;
      fila.venta = e.valor.venta;
      fila.premios = e.valor.pagado;
      fila.porPagar = e.valor.porPagar;
      fila.saldo = e.valor.Saldo();
      r.filas << fila;
    }
  }

  QMap<QString, QString> casas;
  for (FilaResumen& f : r.filas) {
    if (!casas.contains(f.grupo)) {
      const std::optional<FilaGrupo> g = BuscarGrupo(db, f.grupo);
      casas.insert(f.grupo, g ? g->ch : QString());
    }
    f.ch = casas.value(f.grupo);
  }
  return r;
}

TablaReporte FilasRptDiario(const ResultadoResumen& r, const PedidoResumen& p, const QString& chipico) {
  TablaReporte t;
  t.tabla = QStringLiteral("rpt_diario");
  t.columnas = {QStringLiteral("ch"),           QStringLiteral("venta"),       QStringLiteral("fecha"),
                QStringLiteral("chipico"),      QStringLiteral("premios"),     QStringLiteral("monto_porpagar"),
                QStringLiteral("saldo"),        QStringLiteral("fecha_inicio"), QStringLiteral("fecha_final"),
                QStringLiteral("juego")};
  const QString juego = p.juego.isEmpty() ? kTodos : p.juego;
  for (const FilaResumen& f : r.filas)
    t.filas << QVariantList{f.ch,      f.venta, f.fecha, chipico, f.premios, f.porPagar,
                            f.saldo,   DiaReporte(p.desde), DiaReporte(p.hasta), juego};
  return t;
}

}  // namespace velmora
