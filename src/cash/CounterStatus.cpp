/*
 * Builds the status-line texts for a ticket sold, a ticket paid and the window's day so far. The
 * day's figures come from one count-and-sum query over ma_principal for one window and one
 * currency.
 */
#include "cash/CounterStatus.h"

#include "core/Codes.h"
#include "core/Formats.h"
#include "core/Sql.h"

namespace velmora {
namespace {

const QString kRaya = QStringLiteral(" — ");

// The singular is used only for exactly 1, so 0 gives "0 TABLAS" and 1 gives "1 TABLA".
QString Plural(qint64 n, const QString& singular, const QString& plural) {
  return QString::number(n) + u' ' + (n == 1 ? singular : plural);
}

}  // namespace

QString LineaVendido(const VentaMostrada& v, const QString& etiquetaMoneda) {
  const QString jugada = v.juego == kLosPuestos ? QStringLiteral("PUESTO ") + v.puesto
                                                : Plural(v.tablas, QStringLiteral("TABLA"), QStringLiteral("TABLAS"));
  return QStringLiteral("VENDIDO ") + v.nuBoleto + kRaya + jugada + QStringLiteral(" CAB ") +
         QString::number(v.caballo) + kRaya + FormatoMoneda(v.monto, etiquetaMoneda);
}

QString LineaPagado(const QString& nuBoleto, const QString& monto) {
  return QStringLiteral("PAGADO ") + nuBoleto + kRaya + monto;
}

DiaVentana LeerDiaVentana(const QSqlDatabase& db, const QString& taquilla, int moneda) {
  // coalesce makes an empty day return a sum of 0 rather than NULL.
  Consulta c(db, QStringLiteral("SELECT count(*), coalesce(sum(monto), 0) FROM ma_principal "
                                "WHERE taquilla = ? AND id_moneda = ?"));
  c.Con(taquilla).Con(moneda).Ejecutar();
  DiaVentana d;
  // If no row comes back, both figures stay at zero.
  if (c.Siguiente()) {
    d.boletos = c.Query().value(0).toLongLong();
    d.monto = c.Query().value(1).toString().toDouble();
  }
  return d;
}

QString LineaDiaVentana(const DiaVentana& d, const QString& etiquetaMoneda) {
  return QStringLiteral("HOY: ") + Plural(d.boletos, QStringLiteral("BOLETO"), QStringLiteral("BOLETOS")) + kRaya +
         FormatoMoneda(d.monto, etiquetaMoneda);
}

}  // namespace velmora
