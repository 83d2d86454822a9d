/*
 * Runs the results report for one day and turns its outcome into table rows. BuscarResultados
 * rejects a day after the business day. Otherwise it sums ticket figures filtered by group, game
 * and currency, with one entry per window or per race. FilasResultados maps those entries onto the
 * table chosen by the breakdown, adding the day, the house and the game to every row.
 */
#include "reports/ResultsReports.h"

#include "core/Sql.h"
#include "domain/Cifras.h"
#include "reports/ReportInputs.h"

namespace velmora {

Mensaje MensajeFechaPosterior() {
  return {QStringLiteral(" La fecha debe ser menor ó igual a las ventas registradas"),
          QStringLiteral("Validación de Datos"), Icono::Error};
}

ResultadoResultados BuscarResultados(const QSqlDatabase& db, const PedidoResultados& p, const JuegosConsola& juegos,
                                     const QString& grupo, const QDate& hoy) {
  ResultadoResultados r;
  // Nothing is queried in this case: no rows are returned and archivo stays false.
  if (p.dia > hoy) {
    r.rechazo = MensajeFechaPosterior();
    return r;
  }
  const JuegoElegido juego = ElegirJuego(p.juego, juegos);
  // Only an earlier day counts as archived; TablaBoletos chooses the table from the same two
  // dates.
  r.archivo = p.dia < hoy;
  const bool porTaquilla = p.desglose == Desglose::PorTaquilla;
  // The prizes of each window are summed within the group as well: a window name is unique
  // only as long as no two houses ever reuse one, and a prize of another house must not be
  // taken for this one's.
  FiltroBoletos f;
  f.Igual(QStringLiteral("grupo"), grupo);
  juego.Filtrar(f);
  f.Igual(QStringLiteral("id_moneda"), p.moneda);
  // The grouping key decides whether each entry is one window or one race.
  const QString clave = porTaquilla ? QStringLiteral("taquilla") : QStringLiteral("carrera");
  for (const auto& e : SumarCifras(db, TablaBoletos(p.dia, hoy), p.dia, f, clave)) {
    FilaResultados fila;
    if (porTaquilla)
      fila.taquilla = e.clave.toString();
    else
      fila.carrera = e.clave.toInt();
    fila.jugado = e.valor.venta;
    fila.cobrado = e.valor.pagado;
    fila.porPagar = e.valor.porPagar;
    r.filas << fila;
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
  // An empty game box is written to every row as kTodos.
  const QString juego = p.juego.isEmpty() ? kTodos : p.juego;
  const QString dia = DiaReporte(p.dia);
  // Each row's total is jugado − cobrado − porPagar; for example, 1000 sold, 300 paid and 200
  // still owed gives 500.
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
