#include "reports/VoidedTickets.h"

#include "core/Sql.h"
#include "reports/ReportInputs.h"

namespace velmora {

QList<EntradaBitacora> LeerBitacora(const QSqlDatabase& db, const QDate& desde, const QDate& hasta,
                                    const QString& grupo) {
  Consulta c(db, QStringLiteral("SELECT * FROM bitacora WHERE fecha BETWEEN ? AND ? AND grupo = ? ORDER BY numero DESC"));
  c.Con({desde, hasta, grupo}).Ejecutar();
  QList<EntradaBitacora> out;
  // A void log kept without the currency column is read as the local currency's.
  const bool conMoneda = c.Tiene(QStringLiteral("id_moneda"));
  while (c.Siguiente()) {
    EntradaBitacora e;
    e.numero = c.Valor(QStringLiteral("numero")).toLongLong();
    e.carrera = c.Entero(QStringLiteral("carrera"));
    e.caballo = c.Entero(QStringLiteral("caballo"));
    e.tablas = c.Entero(QStringLiteral("tablas"));
    e.monto = c.Real(QStringLiteral("monto"));
    e.taquilla = c.Texto(QStringLiteral("taquilla"));
    e.grupo = c.Texto(QStringLiteral("grupo"));
    e.hora = c.Texto(QStringLiteral("hora"));
    e.fecha = c.Valor(QStringLiteral("fecha")).toDate();
    e.estatus = c.Entero(QStringLiteral("estatus"));
    e.nuBoleto = c.Texto(QStringLiteral("nu_boleto"));
    e.cobrado = c.Real(QStringLiteral("cobrado"));
    e.motivo = c.Texto(QStringLiteral("motivo"));
    e.usuario = c.Texto(QStringLiteral("usuario"));
    e.tipoMotivo = c.Texto(QStringLiteral("tipo_motivo"));
    if (conMoneda) e.moneda = c.Entero(QStringLiteral("id_moneda"));
    out << e;
  }
  return out;
}

TablaReporte FilasRptBitacora(const QList<EntradaBitacora>& entradas, const QDate& desde, const QDate& hasta,
                              const QStringList& monedas) {
  TablaReporte t;
  t.tabla = QStringLiteral("rpt_bitacora");
  t.columnas = {QStringLiteral("numero"),       QStringLiteral("carrera"),     QStringLiteral("caballo"),
                QStringLiteral("tablas"),       QStringLiteral("monto"),       QStringLiteral("taquilla"),
                QStringLiteral("grupo"),        QStringLiteral("hora"),        QStringLiteral("nu_boleto"),
                QStringLiteral("cobrado"),      QStringLiteral("motivo"),      QStringLiteral("usuario"),
                QStringLiteral("tipo_motivo"),  QStringLiteral("estatus"),     QStringLiteral("fecha"),
                QStringLiteral("fecha_inicio"), QStringLiteral("fecha_final"), QStringLiteral("moneda")};
  const QString inicio = DiaReporte(desde), fin = DiaReporte(hasta);
  // rpt_bitacora.fecha is a DATE column: the entry's day goes in as a date, and the report shows
  // it as DD-MM-YYYY. Written as that text, the server would read "13-03-2026" as a day of the
  // year 2013 and refuse it, or keep a zero date.
  for (const EntradaBitacora& e : entradas)
    t.filas << QVariantList{e.numero,   e.carrera,  e.caballo, e.tablas,     e.monto,   e.taquilla,
                            e.grupo,    e.hora,     e.nuBoleto, e.cobrado,   e.motivo,  e.usuario,
                            e.tipoMotivo, e.estatus, e.fecha,  inicio,       fin,
                            monedas.value(e.moneda - 1, QString::number(e.moneda))};
  return t;
}

}  // namespace velmora
