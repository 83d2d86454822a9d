/*
 * Prepares the local report tables for the viewer. ReemplazarFilas swaps a table's rows within one
 * transaction. CerrojoReporte holds a named server lock on a table for its lifetime, so two
 * reports do not fill the same table at once. MostrarReporte stores the kind and currency on the
 * application state before opening the viewer.
 */
#include "reports/ReportPreparation.h"

#include "core/Sql.h"
#include "reports/RPT_Jugadas.h"
#include "reports/ReportTemplate.h"
#include "session/AppState.h"

namespace velmora {

void ReemplazarFilas(const QSqlDatabase& local, const TablaReporte& t) {
  // Names go into the statement text: only the local report tables and plain column names.
  if (!t.tabla.startsWith(QStringLiteral("rpt_")) || !NombreSqlValido(t.tabla))
    throw ErrorBD(QStringLiteral("tabla de reporte no válida: ") + t.tabla);
  QStringList columnas, marcas;
  for (const QString& c : t.columnas) {
    if (!NombreSqlValido(c)) throw ErrorBD(QStringLiteral("columna de reporte no válida: ") + c);
    columnas << u'`' + c + u'`';
    marcas << QStringLiteral("?");
  }
  Transaccion tx(local);
  EjecutarSql(local, QStringLiteral("DELETE FROM `%1`").arg(t.tabla));
  const QString insertar =
      QStringLiteral("INSERT INTO `%1` (%2) VALUES (%3)").arg(t.tabla, columnas.join(u','), marcas.join(u','));
  for (const QVariantList& fila : t.filas) {
    // Each row must match the column count exactly; a short or long row throws before Confirmar is
    // reached.
    if (fila.size() != t.columnas.size())
      throw ErrorBD(
          QStringLiteral("fila de reporte con %1 valores para %2 columnas").arg(fila.size()).arg(t.columnas.size()));
    // The statement is prepared once and kept; each row only executes it.
    Consulta(local, insertar).Con(fila).Ejecutar();
  }
  tx.Confirmar();
}

CerrojoReporte::CerrojoReporte(const QSqlDatabase& local, const QString& tabla, int esperaSegundos)
    : local_(local), nombre_(QStringLiteral("velmora:%1.%2").arg(local.databaseName(), tabla).left(64)) {
  const QVariant r = ValorUnico(local_, QStringLiteral("SELECT GET_LOCK(?, ?)"), {nombre_, esperaSegundos});
  // GET_LOCK returns 1 when the lock is taken, 0 when the wait ran out and NULL on error; only 1
  // lets the report go on.
  if (r.isNull() || r.toInt() != 1)
    throw ErrorBD(QStringLiteral("Otro reporte está usando la tabla %1 de la base de datos local; intente de nuevo "
                                 "cuando termine")
                      .arg(tabla));
}

CerrojoReporte::~CerrojoReporte() {
  try {
    ValorUnico(local_, QStringLiteral("SELECT RELEASE_LOCK(?)"), {nombre_});
  } catch (const ErrorBD&) {
    // A connection that is gone holds nothing.
  }
}

RPT_Jugadas* MostrarReporte(AppState& estado, int tipo, const QString& tabla, const QString& moneda) {
  estado.moneda_reporte = moneda;
  estado.tipo_reporte = tipo;
  return RPT_Jugadas::Mostrar(estado, tabla);
}

}  // namespace velmora
