#pragma once
// Report rows as CSV for other programs: UTF-8, a header row, "," between fields, a field quoted
// as RFC 4180 asks when it holds a comma, a quote or a line end, CR LF after every row, numbers
// with "." as decimal point and no grouping, dates as "YYYY-MM-DD". A text that a spreadsheet
// would take for a formula (it starts with "=", "+", "-", "@", a tab or a CR and is not a plain
// number) is written with an apostrophe before it, so that it shows as the text it is.
#include <QByteArray>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantList>

namespace velmora {

// One value as a CSV field, quoted when it needs it.
QString CampoCsv(const QVariant& valor);

QByteArray Csv(const QStringList& columnas, const QList<QVariantList>& filas);

// Every column of a local report table in table order, and its rows in the order they were
// written (the table's key). Throws ErrorBD.
QByteArray CsvTablaLocal(const QSqlDatabase& local, const QString& tabla);

}  // namespace velmora
