/*
 * Reads a race's horses and sales from the carreras and ma_principal tables and turns them into
 * display rows and money texts for the monitor page. Both race functions first read the horses in
 * id_carrera order, then load the summed sales per horse number into a hash. They then walk the
 * horses and look each one up, so a horse without sales gets zero. Sales under numbers not in the
 * race appear in no row and no total. ResumenDiario instead reads day-wide sums as single values.
 */
#include "management/RaceMonitor.h"

#include <QHash>
#include <QVariant>

#include "core/Codes.h"
#include "core/Formats.h"
#include "core/PuestosTextos.h"
#include "core/Sql.h"
#include "domain/HorseColumns.h"
#include "reports/ReportCriteria.h"

namespace velmora {
namespace {

// Summed sales and tables of one horse; the default zeros stand for a horse with no sales.
struct VentaCaballo {
  double venta = 0, tablas = 0;
};

// Maps each horse number to its sums; tables are read only when the query selects tablasf.
QHash<int, VentaCaballo> LeerVentas(Consulta& c, bool conTablas) {
  QHash<int, VentaCaballo> out;
  while (c.Siguiente())
    out.insert(c.Entero(QStringLiteral("caballo")),
               {c.Real(QStringLiteral("venta")), conTablas ? c.Real(QStringLiteral("tablasf")) : 0.0});
  return out;
}

// Turns a stored place code into the monitor's text. A value that is not a code, or a code with no
// text, is shown as stored.
QString TextoPuesto(const QString& guardado) {
  const std::optional<double> codigo = CodigoPuesto(guardado);
  if (!codigo) return guardado;
  return TextoMonitorCarrera(*codigo).value_or(guardado);
}

// A sum of money that came back empty (no ticket) stays empty on screen.
QString MontoOVacio(const QVariant& v, const QString& etiqueta) {
  // The sum arrives as a variant and is converted through its text to a double before formatting.
  return v.isNull() ? QString() : FormatoMoneda(v.toString().toDouble(), etiqueta);
}

}  // namespace

VentasCarrera VentasPorCaballo(const QSqlDatabase& db, const PedidoMonitor& p) {
  const bool puestos = p.juego == kLosPuestos;
  const bool segunda = p.moneda == kMonedaSegunda;
  // Los Puestos reads its own withdrawn and place columns, using the second-currency columns when
  // moneda is kMonedaSegunda. Other games use the withdrawn column ColumnasDe gives for the game
  // and currency, and Tabla Dinámica's when the game is unknown.
  QString retirado, codigo = segunda ? QStringLiteral("puesto2") : QStringLiteral("puesto");
  if (puestos)
    retirado = segunda ? QStringLiteral("retirado_pt2") : QStringLiteral("retirado_pt");
  else
    retirado = ColumnasDe(p.juego.value_or(kTablaDinamica), p.moneda).retirado;
  // The race box text converted for binding; both queries use it.
  const QVariant carrera = NumeroDeCaja(p.carrera);

  Consulta caballos(db,
                    QStringLiteral("SELECT caballo, nu_caballo, %1 AS retirado_juego, %2 AS puesto_juego FROM carreras "
                                   "WHERE carrera = ? AND fecha = ? ORDER BY id_carrera")
                        .arg(retirado, codigo));
  caballos.Con(carrera).Con(p.fecha).Ejecutar();

  QString sql = QStringLiteral(
      "SELECT caballo, SUM(monto) AS venta, SUM(tablas) AS tablasf FROM ma_principal "
      "WHERE carrera = ? AND fecha = ? AND grupo = ?");
  QVariantList valores{carrera, p.fecha, p.grupo};
  // The window filter is added only for a single window, and each value is appended in the same
  // order as its placeholder.
  if (!EsTodo(p.taquilla, kTodos)) {
    sql += QStringLiteral(" AND taquilla = ?");
    valores << p.taquilla;
  }
  sql += QStringLiteral(" AND id_juego = ? AND id_moneda = ? GROUP BY caballo");
  // An unknown game binds a null id, which no id_juego equals in SQL, so no sales come back.
  valores << (p.juego ? QVariant(*p.juego) : QVariant(QMetaType::fromType<int>())) << p.moneda;
  Consulta ventas(db, sql);
  ventas.Con(valores).Ejecutar();
  const QHash<int, VentaCaballo> porCaballo = LeerVentas(ventas, true);

  VentasCarrera out;
  while (caballos.Siguiente()) {
    const VentaCaballo v = porCaballo.value(caballos.Entero(QStringLiteral("nu_caballo")));
    FilaMonitor f;
    f.caballo = caballos.Entero(QStringLiteral("retirado_juego")) == kCaballoRetirado
                    ? kTextoRetiradoMonitor
                    : caballos.Texto(QStringLiteral("caballo"));
    // When the race has no sales at all, every amount is empty; otherwise a horse without sales
    // shows 0.
    f.monto = porCaballo.isEmpty() ? QString() : TextoNumero(v.venta);
    // This column holds the place condition text for Los Puestos, and the horse's tables sold for
    // other games.
    f.puesto = puestos ? TextoPuesto(caballos.Texto(QStringLiteral("puesto_juego"))) : TextoNumero(v.tablas);
    // The total adds only the horses listed in the race.
    out.total += v.venta;
    out.filas << f;
  }
  out.totalTexto = FormatoMoneda(out.total, p.etiquetaMoneda);
  return out;
}

VentasCarrera VistaCarrera(const QSqlDatabase& db, const PedidoMonitor& p) {
  const QVariant carrera = NumeroDeCaja(p.carrera);
  Consulta caballos(db, QStringLiteral("SELECT caballo, nu_caballo FROM carreras WHERE carrera = ? AND fecha = ? "
                                       "ORDER BY id_carrera"));
  caballos.Con(carrera).Con(p.fecha).Ejecutar();
  // Money of one currency only: bolívares and dollars added together mean nothing.
  Consulta ventas(db,
                  QStringLiteral("SELECT caballo, SUM(monto) AS venta FROM ma_principal "
                                 "WHERE carrera = ? AND fecha = ? AND grupo = ? AND id_moneda = ? GROUP BY caballo"));
  ventas.Con(carrera).Con(p.fecha).Con(p.grupo).Con(p.moneda).Ejecutar();
  const QHash<int, VentaCaballo> porCaballo = LeerVentas(ventas, false);

  VentasCarrera out;
  while (caballos.Siguiente()) {
    const VentaCaballo v = porCaballo.value(caballos.Entero(QStringLiteral("nu_caballo")));
    out.filas << FilaMonitor{caballos.Texto(QStringLiteral("caballo")),
                             porCaballo.isEmpty() ? QString() : TextoNumero(v.venta), QString()};
    out.total += v.venta;
  }
  out.totalTexto = FormatoMoneda(out.total, p.etiquetaMoneda);
  return out;
}

QStringList ResumenDiario(const QSqlDatabase& db, const QDate& fecha, const QString& grupo, int moneda,
                          const QString& etiquetaMoneda) {
  const QVariant venta = ValorUnico(
      db,
      QStringLiteral("SELECT SUM(monto) AS venta FROM ma_principal WHERE fecha = ? AND grupo = ? AND id_moneda = ?"),
      {fecha, grupo, moneda});
  QVariant cobrado = ValorUnico(db,
                                QStringLiteral("SELECT SUM(cobrado) AS monto_cobrado FROM ma_principal "
                                               "WHERE (estatus=1 OR estatus=2 OR estatus=3 OR estatus=4 OR estatus=5) "
                                               "AND fecha = ? AND grupo = ? AND id_moneda = ?"),
                                {fecha, grupo, moneda});
  // A day with sales but no prize has a balance: its sales.
  QVariant saldo;
  // With no sales, SUM gives null, so the balance stays null and its line is empty. For example,
  // sales of 1500 with no prize set cobrado to 0, so the prize line shows 0 and the balance 1500.
  if (!venta.isNull()) {
    if (cobrado.isNull()) cobrado = 0.0;
    saldo = venta.toString().toDouble() - cobrado.toString().toDouble();
  }
  // The first entry is the empty line that Command4_Click skips.
  return {QString(), QStringLiteral("Venta del Día :           ") + MontoOVacio(venta, etiquetaMoneda),
          QStringLiteral("Monto Cobrado :           ") + MontoOVacio(cobrado, etiquetaMoneda),
          QStringLiteral("Saldo del Día :           ") + MontoOVacio(saldo, etiquetaMoneda)};
}

}  // namespace velmora
