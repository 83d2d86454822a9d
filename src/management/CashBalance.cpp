/*
 * Computes each window's cash balance from the shared money figures, and renders it as CSV rows,
 * printed-report rows and on-screen texts. CalcularCuadreCaja builds one ticket filter from the
 * request and sums the figures of tickets sold on the day per window. Separately it sums the
 * prizes each window paid that day, and merges both by window name. Total, the CSV, the printed
 * rows and the texts only read those rows. Only the CSV adds a TOTAL row.
 */
#include "management/CashBalance.h"

#include <QMap>

#include "core/Formats.h"
#include "core/Sql.h"
#include "reports/ReportCriteria.h"

namespace velmora {

FilaCuadreCaja CuadreCaja::Total() const {
  // The total's window name stays empty. The CSV names it "TOTAL" itself.
  FilaCuadreCaja t;
  for (const FilaCuadreCaja& f : filas) {
    t.cifras += f.cifras;
    t.pagadoHoy += f.pagadoHoy;
  }
  return t;
}

CuadreCaja CalcularCuadreCaja(const QSqlDatabase& db, const PedidoCuadreCaja& p) {
  FiltroBoletos f;
  f.Igual(QStringLiteral("grupo"), p.grupo);
  const RangoCarreras rango = LeerRango(p.carreraInicial, p.carreraFinal);
  // A range condition is added only when LeerRango reports one in use. CondicionRango appends its
  // bound values to v.
  if (rango.usado) {
    QVariantList v;
    const QString c = CondicionRango(rango, QStringLiteral("carrera"), v);
    f.Y(c, v);
  }
  // When not all games are wanted, a game name that matched none binds a null int. That matches no
  // row, so the balance comes out empty rather than covering every game.
  if (!p.todosLosJuegos) f.Igual(QStringLiteral("id_juego"), p.juego ? QVariant(*p.juego) : QVariant(QMetaType::fromType<int>()));
  f.Igual(QStringLiteral("id_moneda"), p.moneda);

  // A window that sold nothing today but paid an old prize still has a drawer to count.
  QMap<QString, FilaCuadreCaja> filas;
  const QString taquilla = QStringLiteral("taquilla");
  // Sales come from the table of the requested day, which is the archive for an earlier day.
  // PagadoEnElDia reads both tables itself.
  for (const auto& e : SumarCifras(db, TablaBoletos(p.fecha, p.hoy), p.fecha, f, taquilla)) {
    FilaCuadreCaja& fila = filas[e.clave.toString()];
    fila.taquilla = e.clave.toString();
    fila.cifras = e.valor;
  }
  // A window that only paid keeps zero figures, so its Caja is negative: paying 150 gives a caja
  // of -150.
  for (const auto& e : PagadoEnElDia(db, p.fecha, f, taquilla)) {
    FilaCuadreCaja& fila = filas[e.clave.toString()];
    fila.taquilla = e.clave.toString();
    fila.pagadoHoy = e.valor;
  }
  CuadreCaja out;
  out.filas = filas.values();
  return out;
}

QString TextoRangoCuadre(const QString& carreraInicial, const QString& carreraFinal) {
  const RangoCarreras r = LeerRango(carreraInicial, carreraFinal);
  // Examples: "03" to "07" gives "03 A 07", and an open end gives "03 EN ADELANTE".
  if (!r.usado) return kTodas;
  if (r.hastaElFinal) return carreraInicial.trimmed() + QStringLiteral(" EN ADELANTE");
  return carreraInicial.trimmed() + QStringLiteral(" A ") + carreraFinal.trimmed();
}

QStringList ColumnasCsvCuadreCaja() {
  return {QStringLiteral("taquilla"), QStringLiteral("venta"),      QStringLiteral("pagado"),
          QStringLiteral("saldo"),    QStringLiteral("por_pagar"), QStringLiteral("pagado_hoy"),
          QStringLiteral("caja")};
}

QList<QVariantList> FilasCsvCuadreCaja(const CuadreCaja& c) {
  QList<QVariantList> filas;
  // Values follow ColumnasCsvCuadreCaja's order, with saldo before por_pagar. Changing one list
  // without the other shifts every column.
  auto fila = [](const QString& nombre, const FilaCuadreCaja& f) {
    return QVariantList{nombre,           f.cifras.venta, f.cifras.pagado, f.cifras.Saldo(), f.cifras.porPagar,
                        f.pagadoHoy, f.Caja()};
  };
  for (const FilaCuadreCaja& f : c.filas) filas << fila(f.taquilla, f);
  // The TOTAL row always comes last, even when no window has rows.
  filas << fila(QStringLiteral("TOTAL"), c.Total());
  return filas;
}

FilasLocales FilasReporteCuadreCaja(const CuadreCaja& c, const PedidoCuadreCaja& p, const QString& juego,
                                    const QString& moneda) {
  FilasLocales out;
  out.columnas = {QStringLiteral("taquilla"),   QStringLiteral("venta"),      QStringLiteral("pagado"),
                  QStringLiteral("por_pagar"),  QStringLiteral("saldo"),      QStringLiteral("monto_caja"),
                  QStringLiteral("pagado_hoy"), QStringLiteral("caja"),       QStringLiteral("fecha"),
                  QStringLiteral("juego"),      QStringLiteral("moneda"),     QStringLiteral("carreras")};
  const QString carreras = TextoRangoCuadre(p.carreraInicial, p.carreraFinal);
  for (const FilaCuadreCaja& f : c.filas) {
    // Each value pairs with out.columnas by index, with por_pagar before saldo here. Reordering
    // either list puts values under the wrong names.
    const QVariantList v{f.taquilla,    f.cifras.venta, f.cifras.pagado, f.cifras.porPagar, f.cifras.Saldo(),
                         f.MontoCaja(), f.pagadoHoy,    f.Caja(),        p.fecha,           juego,
                         moneda,        carreras};
    QVariantMap m;
    for (int i = 0; i < out.columnas.size(); ++i) m.insert(out.columnas[i], v[i]);
    out.filas << m;
  }
  return out;
}

QStringList TextosCuadreCaja(const FilaCuadreCaja& f, const QString& etiquetaMoneda) {
  const Cifras& c = f.cifras;
  // The order follows the header's captions: VENTA, PREMIOS, POR PAGAR, SALDO, MONTO CAJA, PAGADO
  // HOY, CAJA.
  return {FormatoMoneda(c.venta, etiquetaMoneda),     FormatoMoneda(c.pagado, etiquetaMoneda),
          FormatoMoneda(c.porPagar, etiquetaMoneda),  FormatoMoneda(c.Saldo(), etiquetaMoneda),
          FormatoMoneda(f.MontoCaja(), etiquetaMoneda), FormatoMoneda(f.pagadoHoy, etiquetaMoneda),
          FormatoMoneda(f.Caja(), etiquetaMoneda)};
}

}  // namespace velmora
