/*
 * Sums one day's tickets into sales, paid and unpaid amounts and counts, optionally grouped by one
 * allowed column. FiltroBoletos collects conditions joined with AND, along with their bound values
 * in order. SumarCifras and PagadoEnElDia place that filter after their own date placeholder.
 * Tickets with status 2 or 3 count as paid and those with 1, 4 or 5 as to be paid; NULL or
 * negative sums count as 0. The Total functions call the keyed ones with an empty key and take the
 * single row.
 */
#include "domain/Cifras.h"

#include "core/Formats.h"
#include "core/Sql.h"

namespace velmora {
namespace {

const QString kPagados = QStringLiteral("estatus IN (2, 3)");
const QString kPorPagar = QStringLiteral("estatus IN (1, 4, 5)");

// A sum over no row comes back NULL; it and anything not above 0 count as 0.
double Positivo(double v) {
  return v > 0 ? v : 0;
}
qint64 Positivo(qint64 v) {
  return v > 0 ? v : 0;
}

// Only plain column names are ever put into a statement's text.
QString Columna(const QString& clave) {
  static const QStringList permitidas{QStringLiteral("taquilla"), QStringLiteral("carrera"),
                                      QStringLiteral("grupo"), QStringLiteral("id_juego"),
                                      QStringLiteral("id_moneda")};
  // An empty key means no grouping and passes. Any other name outside the list throws before a
  // statement is built.
  if (!clave.isEmpty() && !permitidas.contains(clave)) throw ErrorBD(QStringLiteral("columna no válida: ") + clave);
  return clave;
}

}  // namespace

Cifras& Cifras::operator+=(const Cifras& o) {
  venta += o.venta;
  pagado += o.pagado;
  porPagar += o.porPagar;
  vendidos += o.vendidos;
  pagados += o.pagados;
  boletosPorPagar += o.boletosPorPagar;
  return *this;
}

QString EstadosPagados() {
  return kPagados;
}

QString EstadosPorPagar() {
  return kPorPagar;
}

QString TablaBoletos(const QDate& dia, const QDate& hoy) {
  // Days before today are read from ventas; today and later from ma_principal.
  return dia < hoy ? QStringLiteral("ventas") : QStringLiteral("ma_principal");
}

FiltroBoletos& FiltroBoletos::Y(const QString& condicion, const QVariantList& valores) {
  partes_ << condicion;
  valores_ << valores;
  return *this;
}

FiltroBoletos& FiltroBoletos::Igual(const QString& columna, const QVariant& valor) {
  return Y(columna + QStringLiteral(" = ?"), {valor});
}

QString FiltroBoletos::Texto() const {
  // With no conditions the text is "1", so "WHERE fecha = ? AND 1" is still valid SQL.
  return partes_.isEmpty() ? QStringLiteral("1") : partes_.join(QStringLiteral(" AND "));
}

QList<PorClave<Cifras>> SumarCifras(const QSqlDatabase& db, const QString& tabla, const QDate& dia,
                                    const FiltroBoletos& f, const QString& clave) {
  // The table name goes into the statement's text, so only the two ticket tables are accepted.
  if (tabla != QStringLiteral("ventas") && tabla != QStringLiteral("ma_principal"))
    throw ErrorBD(QStringLiteral("tabla de boletos no válida: ") + tabla);
  const QString col = Columna(clave);
  const QString sql =
      QStringLiteral("SELECT %1 AS clave, SUM(monto) AS venta, COUNT(*) AS vendidos, "
                     "SUM(CASE WHEN %2 THEN cobrado ELSE 0 END) AS pagado, "
                     "SUM(CASE WHEN %2 THEN 1 ELSE 0 END) AS pagados, "
                     "SUM(CASE WHEN %3 THEN cobrado ELSE 0 END) AS por_pagar, "
                     "SUM(CASE WHEN %3 THEN 1 ELSE 0 END) AS boletos_por_pagar "
                     "FROM %4 WHERE fecha = ? AND %5")
          .arg(col.isEmpty() ? QStringLiteral("NULL") : col, kPagados, kPorPagar, tabla, f.Texto()) +
      (col.isEmpty() ? QString() : QStringLiteral(" GROUP BY %1 ORDER BY %1").arg(col));
  Consulta c(db, sql);
  // The date fills the first placeholder, then the filter's values follow in the order Y added
  // them.
  c.Con(QVariantList{dia} + f.Valores()).Ejecutar();
  QList<PorClave<Cifras>> out;
  while (c.Siguiente()) {
    Cifras x;
    x.venta = Positivo(c.Real(QStringLiteral("venta")));
    x.vendidos = Positivo(c.Valor(QStringLiteral("vendidos")).toLongLong());
    x.pagado = Positivo(c.Real(QStringLiteral("pagado")));
    x.pagados = Positivo(c.Valor(QStringLiteral("pagados")).toLongLong());
    x.porPagar = Positivo(c.Real(QStringLiteral("por_pagar")));
    x.boletosPorPagar = Positivo(c.Valor(QStringLiteral("boletos_por_pagar")).toLongLong());
    // Without a key the one row of an aggregate over no ticket is all zeros: no entry.
    if (col.isEmpty() && x.vendidos == 0) continue;
    out << PorClave<Cifras>{c.Valor(QStringLiteral("clave")), x};
  }
  return out;
}

Cifras SumarCifrasTotal(const QSqlDatabase& db, const QString& tabla, const QDate& dia, const FiltroBoletos& f) {
  const QList<PorClave<Cifras>> l = SumarCifras(db, tabla, dia, f, QString());
  // With no ticket that day the keyless call returns no entry, so the total is all zeros.
  return l.isEmpty() ? Cifras{} : l.first().valor;
}

QList<PorClave<double>> PagadoEnElDia(const QSqlDatabase& db, const QDate& dia, const FiltroBoletos& f,
                                      const QString& clave) {
  const QString col = Columna(clave);
  // UNION (not UNION ALL): a ticket the office was moving into the archive when it was read
  // shows the same row in both tables and is one payment.
  const QString una = QStringLiteral("SELECT numero, nu_boleto, cobrado%1 FROM %2 WHERE fecha_cobro = ? AND %3 AND %4")
                          .arg(col.isEmpty() ? QString() : QStringLiteral(", ") + col);
  const QString sql =
      QStringLiteral("SELECT %1 AS clave, SUM(cobrado) AS pagado FROM (%2 UNION %3) t")
          .arg(col.isEmpty() ? QStringLiteral("NULL") : col,
               una.arg(QStringLiteral("ma_principal"), kPagados, f.Texto()),
               una.arg(QStringLiteral("ventas"), kPagados, f.Texto())) +
      (col.isEmpty() ? QString() : QStringLiteral(" GROUP BY %1 ORDER BY %1").arg(col));
  // fecha_cobro is kept as the text "YYYY-MM-DD".
  const QString diaTexto = FechaSql(dia);
  Consulta c(db, sql);
  // The filter text appears in both halves of the UNION, so its values are bound twice: date,
  // filter, date, filter.
  c.Con(QVariantList{diaTexto} + f.Valores() + QVariantList{diaTexto} + f.Valores()).Ejecutar();
  QList<PorClave<double>> out;
  while (c.Siguiente()) {
    const QVariant suma = c.Valor(QStringLiteral("pagado"));
    // A day with no payment gives a NULL sum, which is skipped, so PagadoEnElDiaTotal gets an
    // empty list and returns 0.
    if (suma.isNull()) continue;
    out << PorClave<double>{c.Valor(QStringLiteral("clave")), Positivo(suma.toDouble())};
  }
  return out;
}

double PagadoEnElDiaTotal(const QSqlDatabase& db, const QDate& dia, const FiltroBoletos& f) {
  const QList<PorClave<double>> l = PagadoEnElDia(db, dia, f, QString());
  return l.isEmpty() ? 0 : l.first().valor;
}

}  // namespace velmora
