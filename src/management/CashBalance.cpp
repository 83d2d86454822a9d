#include "management/CashBalance.h"

#include "core/Formats.h"
#include "core/Sql.h"
#include "management/ConsoleCriteria.h"

namespace velmora {
namespace {

// A sum over no ticket, or one not above 0, counts as 0.
double Suma(const QVariant& v) {
  const double x = v.toString().toDouble();
  return x > 0 ? x : 0;
}

}  // namespace

FilaCuadreCaja CuadreCaja::Total() const {
  FilaCuadreCaja t;
  for (const FilaCuadreCaja& f : filas) {
    t.venta += f.venta;
    t.premios += f.premios;
    t.porPagar += f.porPagar;
  }
  return t;
}

CuadreCaja CalcularCuadreCaja(const QSqlDatabase& db, const PedidoCuadreCaja& p) {
  const RangoCarreras rango = LeerRango(p.carreraInicial, p.carreraFinal);
  const QVariant juego = p.juego ? QVariant(*p.juego) : QVariant(QMetaType::fromType<int>());

  QString sql = QStringLiteral(
      "SELECT m.taquilla AS taquilla, SUM(m.monto) AS venta, m.fecha FROM ma_principal m "
      "WHERE m.fecha = ? AND grupo = ?");
  QVariantList valores{p.fecha, p.grupo};
  if (rango.usado) sql += QStringLiteral(" AND ") + CondicionRango(rango, QStringLiteral("m.carrera"), valores);
  sql += QStringLiteral(" AND m.id_juego = ? AND id_moneda = ? GROUP BY m.taquilla, m.fecha ORDER BY m.taquilla");
  valores << juego << p.moneda;
  Consulta ventas(db, sql);
  ventas.Con(valores).Ejecutar();

  // Prizes by state: paid (2, 3) and still to pay (1, 4) of one window.
  auto premios = [&](const QString& alias, const QString& estados, const QString& taquilla) {
    QString s = QStringLiteral("SELECT SUM(cobrado) AS %1 FROM ma_principal WHERE %2 AND taquilla = ? AND fecha = ?")
                    .arg(alias, estados);
    QVariantList v{taquilla, p.fecha};
    if (rango.usado) s += QStringLiteral(" AND ") + CondicionRango(rango, QStringLiteral("carrera"), v);
    s += QStringLiteral(" AND grupo = ? AND id_juego = ? AND id_moneda = ?");
    v << p.grupo << juego << p.moneda;
    return Suma(ValorUnico(db, s, v));
  };

  CuadreCaja out;
  while (ventas.Siguiente()) {
    FilaCuadreCaja f;
    f.taquilla = ventas.Texto(QStringLiteral("taquilla"));
    f.venta = ventas.Real(QStringLiteral("venta"));
    f.premios = premios(QStringLiteral("monto_cobrado"), QStringLiteral("(estatus=2 OR estatus=3)"), f.taquilla);
    f.porPagar = premios(QStringLiteral("monto_porpagar"), QStringLiteral("(estatus=1 OR estatus=4)"), f.taquilla);
    out.filas << f;
  }
  return out;
}

QStringList TextosCuadreCaja(const FilaCuadreCaja& f, const QString& etiquetaMoneda) {
  return {FormatoMoneda(f.venta, etiquetaMoneda), FormatoMoneda(f.premios, etiquetaMoneda),
          FormatoMoneda(f.porPagar, etiquetaMoneda), FormatoMoneda(f.Saldo(), etiquetaMoneda),
          FormatoMoneda(f.MontoCaja(), etiquetaMoneda)};
}

}  // namespace velmora
