/*
 * Builds the four ticket lists of a window. Sentencia picks the SQL for a Lista, and LeerLista
 * binds user, game and currency, runs it and turns every cell into display text through Texto,
 * which works from the column's name and type. FormatoDe gives the matching captions, alignment
 * and widths, with the ticket's code first, so that column i of the format describes column i of
 * the select list.
 */
#include "cash/SalesLists.h"

#include <QSqlField>
#include <QSqlRecord>

#include "core/Codes.h"
#include "core/TextosBoleto.h"
#include "core/Formats.h"
#include "core/Sql.h"

namespace velmora {
namespace {

// Every statement has three placeholders, in the order taquilla, id_juego, id_moneda, which
// LeerLista fills with usuario, juego and moneda. The payment lists keep only rows with estatus 2
// or 3, and all lists come newest first by numero.
QString Sentencia(Lista lista) {
  const QString deLaVentana = QStringLiteral("taquilla = ? AND id_juego = ? AND id_moneda = ?");
  switch (lista) {
    case Lista::VentasTablas:
      return QStringLiteral(
                 "SELECT nu_boleto, carrera, caballo, tablas, monto, fecha, grupo FROM ma_principal WHERE %1 "
                 "ORDER BY numero DESC")
          .arg(deLaVentana);
    case Lista::PagosTablas:
      return QStringLiteral(
                 "SELECT nu_boleto, carrera, caballo, tablas, monto, cobrado FROM ma_principal "
                 "WHERE (estatus = 2 OR estatus = 3) AND %1 ORDER BY numero DESC")
          .arg(deLaVentana);
    // This case writes the three conditions with the m. prefix instead of using deLaVentana,
    // because it reads two tables.
    case Lista::VentasPuestos:
      // A ticket whose play code has no text is left out, as the join always has.
      return QStringLiteral(
          "SELECT m.nu_boleto, m.carrera, m.caballo, t.tipop, m.monto, m.hora, m.estatus, m.cobrado "
          "FROM ma_principal m, tipo_puestos t WHERE m.taquilla = ? AND m.id_juego = ? "
          "AND m.id_moneda = ? AND m.puesto = t.id_ref ORDER BY m.numero DESC");
    case Lista::PagosPuestos:
      return QStringLiteral(
                 "SELECT nu_boleto, carrera, caballo, puesto, monto, hora, estatus, cobrado FROM ma_principal "
                 "WHERE (estatus = 2 OR estatus = 3) AND %1 ORDER BY numero DESC")
          .arg(deLaVentana);
  }
  // Reached only for a value outside the four enumerators.
  return QString();
}

// The name checks come first, so estatus, monto and cobrado are formatted by name whatever their
// stored type. A null becomes an empty cell before any check.
QString Texto(const QVariant& v, const QSqlField& campo, const QString& etiquetaMoneda) {
  if (v.isNull()) return QString();
  const QString nombre = campo.name();
  if (nombre == QLatin1String("estatus")) return TextoEstatus(v.toInt());
  if (nombre == QLatin1String("monto") || nombre == QLatin1String("cobrado"))
    return FormatoMoneda(v.toString().toDouble(), etiquetaMoneda);
  // This switch looks at the value's own runtime type, while the check below looks at the column's
  // declared type.
  switch (v.metaType().id()) {
    case QMetaType::QDate:
      return FechaSql(v.toDate());
    case QMetaType::QTime:
      return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    default:
      break;
  }
  // Other decimal columns (a Los Puestos code) come back as text with all their places
  // ("3.50"); the list shows the number itself ("3.5").
  if (campo.metaType().id() == QMetaType::Double) return TextoMonto(v.toString().toDouble());
  return v.toString();
}

// Short names that keep the format tables below on few lines.
constexpr Qt::Alignment C = Qt::AlignCenter;
constexpr Qt::Alignment R = Qt::AlignRight | Qt::AlignVCenter;

// The play's own columns, after the ticket's code.
QList<FormatoColumna> FormatoDeLaJugada(Lista lista) {
  // Column counts match the select lists after nu_boleto: 6 for VentasTablas, 5 for PagosTablas
  // and 7 for both Los Puestos lists, which share one layout.
  switch (lista) {
    case Lista::VentasTablas:  // VerCuadroVentaT
      return {{QStringLiteral(" CARRERA "), C, 1000}, {QStringLiteral(" CABALLO "), C, 850},
              {QStringLiteral(" TABLAS "), C, 850},   {QStringLiteral(" MONTO "), R, 1200},
              {QStringLiteral(" FECHA "), C, 1200},   {QStringLiteral(" CH "), C, 500}};
    case Lista::PagosTablas:  // VerPagosT
      return {{QStringLiteral(" CARRERA "), C, 1000},
              {QStringLiteral(" CABALLO "), C, 850},
              {QStringLiteral(" TABLAS "), C, 850},
              {QStringLiteral(" MONTO "), R, 1200},
              {QStringLiteral(" COBRADO "), C, 1200}};
    case Lista::VentasPuestos:  // VerCuadroVentaPT
    case Lista::PagosPuestos:   // VerCuadroPagosPT
      return {{QStringLiteral(" CARRERA "), C, 900}, {QStringLiteral(" CAB "), C, 500},
              {QStringLiteral(" PUESTO "), C, 800},  {QStringLiteral(" MONTO "), C, 1200},
              {QStringLiteral(" HORA "), R, 1250},   {QStringLiteral(" ESTATUS "), C, 900},
              {QStringLiteral(" COBRADO "), R, 1000}};
  }
  return {};
}

}  // namespace

// Only kLosPuestos gets the Los Puestos lists; every other game gets the table lists.
Lista ListaDe(bool pagos, int juego) {
  if (juego == kLosPuestos) return pagos ? Lista::PagosPuestos : Lista::VentasPuestos;
  return pagos ? Lista::PagosTablas : Lista::VentasTablas;
}

// The column names are read once from the result's record. An empty result still gives the names,
// with no rows. Every cell is formatted with the label of `moneda`.
ListaLeida LeerLista(const QSqlDatabase& db, Lista lista, const QString& usuario, int juego, int moneda) {
  Consulta c(db, Sentencia(lista));
  c.Con(usuario).Con(juego).Con(moneda).Ejecutar();
  ListaLeida l;
  const QString etiqueta = EtiquetaDe(moneda);
  const QSqlRecord r = c.Query().record();
  for (int i = 0; i < r.count(); ++i) l.campos << r.fieldName(i);
  while (c.Siguiente()) {
    QStringList fila;
    for (int i = 0; i < r.count(); ++i) fila << Texto(c.Query().value(i), r.field(i), etiqueta);
    l.filas << fila;
  }
  return l;
}

// BOLETO goes first so that index 0 lines up with nu_boleto, the first column of every statement.
QList<FormatoColumna> FormatoDe(Lista lista) {
  QList<FormatoColumna> f{{QStringLiteral(" BOLETO "), C, 1300}};
  return f + FormatoDeLaJugada(lista);
}

}  // namespace velmora
