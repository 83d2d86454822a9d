#include "reports/SalesSummary.h"

#include <QMap>

#include "core/Sql.h"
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
    // The whole range, the business day included when the range reaches it. The stored totals
    // are kept per game and currency; a day of every game is the sum of its games' rows, so the
    // report keeps one row per day, in day order.
    r.leyoTotales = true;
    QVariantList v{p.desde, p.hasta, grupo};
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
    QVariantList v{p.hasta, grupo};
    const QString sql = QStringLiteral("SELECT grupo, SUM(monto) AS venta, fecha FROM ma_principal "
                                       "WHERE fecha = ? AND grupo = ?") +
                        juego.Condicion(QStringLiteral("id_juego"), v) +
                        QStringLiteral(" AND id_moneda = ? GROUP BY grupo, fecha");
    v << p.moneda;
    QList<FilaResumen> dia;
    {
      Consulta c(db, sql);
      c.Con(v).Ejecutar();
      while (c.Siguiente()) {
        FilaResumen f;
        f.grupo = c.Texto(QStringLiteral("grupo"));
        f.fecha = c.Valor(QStringLiteral("fecha")).toDate();
        f.venta = c.Real(QStringLiteral("venta"));
        dia << f;
      }
    }
    auto premios = [&](const FilaResumen& f, const QString& alias, const QString& estados) {
      QVariantList w{f.grupo, f.fecha};
      const QString s = QStringLiteral("SELECT SUM(cobrado) AS %1 FROM ma_principal WHERE %2 AND grupo = ? AND "
                                       "fecha = ?")
                            .arg(alias, estados) +
                        juego.Condicion(QStringLiteral("id_juego"), w) + QStringLiteral(" AND id_moneda = ?");
      w << p.moneda;
      return SumaPositiva(ValorUnico(db, s, w));
    };
    for (FilaResumen& f : dia) {
      f.premios = premios(f, QStringLiteral("monto_cobrado"), QStringLiteral("(estatus=2 OR estatus=3)"));
      f.porPagar =
          premios(f, QStringLiteral("monto_porpagar"), QStringLiteral("(estatus=1 OR estatus=4 OR estatus=5)"));
      f.saldo = f.venta - f.premios - f.porPagar;
      r.filas << f;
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
