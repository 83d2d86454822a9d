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

// A count not above 0 counts as 0.
qint64 Positivo(qint64 v) {
  return v > 0 ? v : 0;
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
  // Both searches keep to the window's currency: bolívares and dollars added into one figure
  // would be shown in one currency's format as if they were all of it.
  FiltroBoletos f;
  f.Igual(QStringLiteral("taquilla"), p.usuario)
      .Igual(QStringLiteral("id_juego"), puestos ? int(kLosPuestos) : p.juego)
      .Igual(QStringLiteral("id_moneda"), p.moneda);
  if (const auto carrera = CarreraElegida(p.carrera)) f.Igual(QStringLiteral("carrera"), *carrera);

  CifrasDia& c = r.cifras;
  static_cast<Cifras&>(c) = SumarCifrasTotal(db, TablaBoletos(p.fecha, hoy), p.fecha, f);
  c.archivo = archivo;
  c.pagadoHoy = PagadoEnElDiaTotal(db, p.fecha, f);
  const QVariant anulados = ValorUnico(
      db, QStringLiteral("SELECT count(%1) AS cant_anulados FROM bitacora WHERE (estatus = 5) AND fecha = ? AND %2")
              .arg(archivo ? QStringLiteral("numero") : QStringLiteral("id"), f.Texto()),
      QVariantList{p.fecha} + f.Valores());
  c.anulados = Positivo(static_cast<qint64>(anulados.toLongLong()));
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
          QString::number(c.anulados),
          FormatoMoneda(c.pagadoHoy, etiquetaMoneda),
          FormatoMoneda(c.Caja(), etiquetaMoneda)};
}

}  // namespace velmora
