#include "cash/DayTotals.h"

#include "core/Codes.h"
#include "core/Formats.h"
#include "core/Sql.h"

namespace velmora {
namespace {

const QString kTodas = QStringLiteral("TODAS");

// One race, or nothing for all of them.
std::optional<QVariant> CarreraElegida(const QString& texto) {
  const QString t = texto.trimmed();
  if (t.isEmpty() || t == kTodas) return std::nullopt;
  bool ok = false;
  const int n = t.toInt(&ok);
  // A text that is no race number matches no race rather than every one.
  return ok ? QVariant(n) : QVariant(t);
}

// Any figure not above 0 counts as 0: a sum over no rows comes back NULL.
double Positivo(double v) {
  return v > 0 ? v : 0;
}
qint64 Positivo(qint64 v) {
  return v > 0 ? v : 0;
}

struct Filtro {
  QString condicion;
  QVariantList valores;
};

// Both searches keep to the window's currency: bolívares and dollars added into one figure
// would be shown in one currency's format as if they were all of it.
Filtro FiltroDe(const PedidoCuadre& p, int juego, const std::optional<QVariant>& carrera) {
  Filtro f;
  f.condicion = QStringLiteral("fecha = ? AND taquilla = ? AND id_juego = ? AND id_moneda = ?");
  f.valores = {p.fecha, p.usuario, juego, p.moneda};
  if (carrera) {
    f.condicion += QStringLiteral(" AND carrera = ?");
    f.valores << *carrera;
  }
  return f;
}

struct Suma {
  double monto = 0;
  qint64 boletos = 0;
};

Suma LeerSuma(const QSqlDatabase& db, const QString& sql, const Filtro& f, const QString& colMonto,
              const QString& colCantidad) {
  Consulta c(db, sql);
  c.Con(f.valores).Ejecutar();
  Suma s;
  if (c.Siguiente()) {
    if (!colMonto.isEmpty()) s.monto = Positivo(c.Real(colMonto));
    s.boletos = Positivo(static_cast<qint64>(c.Valor(colCantidad).toLongLong()));
  }
  return s;
}

int UltimaCarrera(const QSqlDatabase& db, const QDate& fecha) {
  const QVariant v = ValorUnico(
      db, QStringLiteral("SELECT carrera FROM carreras WHERE fecha = ? ORDER BY carrera DESC LIMIT 1"), {fecha});
  const int n = v.isValid() ? v.toInt() : 0;
  return n >= 1 ? n : 0;
}

}  // namespace

QStringList CarrerasCuadre() {
  QStringList l{kTodas};
  for (int i = 1; i <= 16; ++i) l << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
  for (int i = 201; i <= 216; ++i) l << QString::number(i);
  return l;
}

QString TituloJuegoCuadre(int juego) {
  switch (juego) {
    case kTablaDinamica:
      return QStringLiteral("VENTAS TABLA DINAMICA");
    case kTablaFija:
      return QStringLiteral("VENTAS TABLA FIJA");
    case kLosPuestos:
      return QStringLiteral("VENTAS LOS PUESTOS");
    default:
      return QString();
  }
}

Mensaje MensajeSinJuegoVenta() {
  return {QStringLiteral("Debe seleccionar un juego para poder hacer la venta"),
          QStringLiteral("Verificación de datos"), Icono::Error};
}

ResultadoCuadre BuscarCuadre(const QSqlDatabase& db, const PedidoCuadre& p, const QDate& hoy) {
  ResultadoCuadre r;
  r.ultimaCarrera = UltimaCarrera(db, p.fecha);

  const bool puestos = p.busqueda == BusquedaCuadre::Puestos;
  if (puestos && p.juego == kJuegoNinguno) {
    r.rechazo = Mensaje{QStringLiteral("Debe seleccionar un juego para poder ver las ventas"),
                        QStringLiteral("Verificación de datos"), Icono::Error};
    return r;
  }
  if (!puestos && p.juego != kTablaDinamica && p.juego != kTablaFija) {
    r.rechazo = MensajeSinJuegoVenta();
    return r;
  }

  // Earlier days live in the archive; the business day and any later one in the current tables.
  const bool archivo = p.fecha < hoy;
  const QString boletos = archivo ? QStringLiteral("ventas") : QStringLiteral("ma_principal");
  const QString cuentaAnulados = archivo ? QStringLiteral("numero") : QStringLiteral("id");
  // Los Puestos owes dead-heat prizes too; the table games have none.
  const QString porPagar = puestos ? QStringLiteral("(estatus = 1 OR estatus = 4 OR estatus = 5)")
                                   : QStringLiteral("(estatus = 1 OR estatus = 4)");
  const Filtro f = FiltroDe(p, puestos ? int(kLosPuestos) : p.juego, CarreraElegida(p.carrera));

  CifrasDia& c = r.cifras;
  c.archivo = archivo;
  c.anulados = LeerSuma(db,
                        QStringLiteral("SELECT count(%1) AS cant_anulados FROM bitacora WHERE (estatus = 5) AND %2")
                            .arg(cuentaAnulados, f.condicion),
                        f, QString(), QStringLiteral("cant_anulados"))
                   .boletos;
  const Suma deuda =
      LeerSuma(db,
               QStringLiteral("SELECT sum(cobrado) AS monto_porpagar, count(cobrado) AS cant_mpc FROM %1 "
                              "WHERE %2 AND %3")
                   .arg(boletos, porPagar, f.condicion),
               f, QStringLiteral("monto_porpagar"), QStringLiteral("cant_mpc"));
  const Suma pagos = LeerSuma(db,
                              QStringLiteral("SELECT sum(cobrado) AS monto_cobrado, count(cobrado) AS cant_mc FROM %1 "
                                             "WHERE (estatus = 2 OR estatus = 3) AND %2")
                                  .arg(boletos, f.condicion),
                              f, QStringLiteral("monto_cobrado"), QStringLiteral("cant_mc"));
  const Suma ventas =
      LeerSuma(db,
               QStringLiteral("SELECT sum(monto) AS venta, count(cobrado) AS cant_venta FROM %1 WHERE %2")
                   .arg(boletos, f.condicion),
               f, QStringLiteral("venta"), QStringLiteral("cant_venta"));
  c.porPagar = deuda.monto;
  c.boletosPorPagar = deuda.boletos;
  c.pagado = pagos.monto;
  c.pagados = pagos.boletos;
  c.venta = ventas.monto;
  c.vendidos = ventas.boletos;
  return r;
}

CajasCuadre TextosCuadre(const CifrasDia& c, const QString& etiquetaMoneda) {
  return {FormatoMoneda(c.venta, etiquetaMoneda),
          FormatoMoneda(c.pagado, etiquetaMoneda),
          FormatoMoneda(c.porPagar, etiquetaMoneda),
          FormatoMoneda(c.Saldo(), etiquetaMoneda),
          FormatoMoneda(c.MontoEnCaja(), etiquetaMoneda),
          QString::number(c.vendidos),
          QString::number(c.pagados),
          QString::number(c.boletosPorPagar),
          QString::number(c.anulados)};
}

}  // namespace velmora
