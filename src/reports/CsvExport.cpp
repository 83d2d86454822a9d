#include "reports/CsvExport.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTime>

#include "core/Formats.h"
#include "core/Sql.h"
#include "reports/ReportTemplate.h"

namespace velmora {

QString CampoCsv(const QVariant& valor) {
  QString t;
  if (valor.isNull()) return t;
  switch (valor.typeId()) {
    case QMetaType::QDate:
      t = valor.toDate().toString(QStringLiteral("yyyy-MM-dd"));
      break;
    case QMetaType::QTime:
      t = valor.toTime().toString(QStringLiteral("HH:mm:ss"));
      break;
    case QMetaType::QDateTime:
      t = valor.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
      break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
      t = valor.toString();
      break;
    case QMetaType::Double:
    case QMetaType::Float:
      // Never the PC's or the installation's regional form: other programs read these.
      t = TextoNumero(valor.toDouble());
      break;
    default:
      t = valor.toString();
      // A spreadsheet would run a text that starts like a formula (a void reason "=HYPERLINK(...)",
      // a name "@SUM(...)"): an apostrophe makes it show as text. A plain number kept as text
      // (a "-30" in a text column) is no formula and stays as it is, numbers stay numbers.
      static const QRegularExpression numero(QStringLiteral("^[-+]?\\d+(\\.\\d+)?$"));
      if (!t.isEmpty() && QStringLiteral("=+-@\t\r").contains(t[0]) && !numero.match(t).hasMatch())
        t.prepend(u'\'');
  }
  if (t.contains(u',') || t.contains(u'"') || t.contains(u'\n') || t.contains(u'\r'))
    t = u'"' + QString(t).replace(u'"', QStringLiteral("\"\"")) + u'"';
  return t;
}

QByteArray Csv(const QStringList& columnas, const QList<QVariantList>& filas) {
  QString texto;
  QStringList campos;
  for (const QString& c : columnas) campos << CampoCsv(c);
  texto += campos.join(u',') + QStringLiteral("\r\n");
  for (const QVariantList& fila : filas) {
    campos.clear();
    for (const QVariant& v : fila) campos << CampoCsv(v);
    texto += campos.join(u',') + QStringLiteral("\r\n");
  }
  return texto.toUtf8();
}

QByteArray CsvTablaLocal(const QSqlDatabase& local, const QString& tabla) {
  // The name goes into the statement text: only the local report tables.
  if (!tabla.startsWith(QStringLiteral("rpt_")) || !NombreSqlValido(tabla))
    throw ErrorBD(QStringLiteral("tabla de reporte no válida: ") + tabla);
  Consulta c(local, QStringLiteral("SELECT * FROM `%1` ORDER BY 1").arg(tabla));
  c.Ejecutar();
  const QSqlRecord r = c.Query().record();
  QStringList columnas;
  for (int i = 0; i < r.count(); ++i) columnas << r.fieldName(i);
  QList<QVariantList> filas;
  while (c.Siguiente()) {
    QVariantList fila;
    for (int i = 0; i < columnas.size(); ++i) fila << c.Query().value(i);
    filas << fila;
  }
  return Csv(columnas, filas);
}

}  // namespace velmora
