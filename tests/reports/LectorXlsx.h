/*
 * Reads an .xlsx file back for the tests by running unzip twice, once for the shared-strings part
 * and once for the first worksheet, and walking each XML part with a stream reader. Shared strings
 * are collected in document order, so a cell typed "s" can swap its stored index for the text.
 * LeerXlsx returns the cells keyed by (row, column), and FilasXlsx flattens that map into one
 * pipe-joined line per row so a test can search for a whole line.
 */
#pragma once
// Reads back the cells of the first sheet of an .xlsx file (unzip + the sheet's XML): shared
// strings resolved, numbers kept as the text of their stored value.
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

#include "LecturaCodigo.h"

namespace velmora::test {

struct CeldaXlsx {
  QString valor;
  // True when the cell has no type or type "n". Strings and every other type stay false.
  bool numero = false;
};

// "B12" -> {12, 2}: row and column from 1.
inline QPair<int, int> PosicionCelda(const QString& ref) {
  static const QRegularExpression re(QStringLiteral("^([A-Z]+)(\\d+)$"));
  const auto m = re.match(ref);
  int col = 0;
  // The letters are read as base 26 with A = 1, so "AB" gives 1·26 + 2 = 28. A reference that does
  // not match gives (0, 0).
  for (const QChar c : m.captured(1)) col = col * 26 + (c.unicode() - 'A' + 1);
  return {m.captured(2).toInt(), col};
}

// Cells by (row, column).
inline QMap<QPair<int, int>, CeldaXlsx> LeerXlsx(const QString& archivo) {
  QStringList compartidas;
  {
    QXmlStreamReader x(EjecutarHerramienta(QStringLiteral("unzip"),
                                           {QStringLiteral("-p"), archivo, QStringLiteral("xl/sharedStrings.xml")}));
    QString actual;
    bool enSi = false;
    while (!x.atEnd()) {
      x.readNext();
      // A rich-text string splits into several <t> runs inside one <si>. The runs are joined, and
      // the joined text counts as one entry.
      if (x.isStartElement() && x.name() == QLatin1String("si")) {
        enSi = true;
        actual.clear();
      } else if (x.isStartElement() && x.name() == QLatin1String("t") && enSi) {
        actual += x.readElementText();
      } else if (x.isEndElement() && x.name() == QLatin1String("si")) {
        compartidas << actual;
        enSi = false;
      }
    }
  }
  QMap<QPair<int, int>, CeldaXlsx> celdas;
  QXmlStreamReader x(EjecutarHerramienta(QStringLiteral("unzip"),
                                         {QStringLiteral("-p"), archivo, QStringLiteral("xl/worksheets/sheet1.xml")}));
  // The reference and type come from the last <c> opened and apply to the <v> that follows it. A
  // cell with no <v> is never stored.
  QString ref, tipo;
  while (!x.atEnd()) {
    x.readNext();
    if (x.isStartElement() && x.name() == QLatin1String("c")) {
      ref = x.attributes().value(QLatin1String("r")).toString();
      tipo = x.attributes().value(QLatin1String("t")).toString();
    } else if (x.isStartElement() && x.name() == QLatin1String("v")) {
      const QString v = x.readElementText();
      // An out-of-range shared index gives an empty text. Other types such as "str" or "b" keep
      // their raw text.
      celdas.insert(PosicionCelda(ref), tipo == QLatin1String("s")
                                            ? CeldaXlsx{compartidas.value(v.toInt()), false}
                                            : CeldaXlsx{v, tipo.isEmpty() || tipo == QLatin1String("n")});
    }
  }
  return celdas;
}

// Every row's cells as texts, columns joined by '|', for finding a whole line.
inline QStringList FilasXlsx(const QMap<QPair<int, int>, CeldaXlsx>& celdas) {
  QMap<int, QMap<int, QString>> filas;
  for (auto it = celdas.begin(); it != celdas.end(); ++it) filas[it.key().first][it.key().second] = it.value().valor;
  QStringList out;
  for (const auto& fila : filas) {
    // Gaps are filled with empty texts, so cells A1 "x" and C1 "5" give "x||5". A row with no
    // stored cells is absent, so list positions need not match sheet rows.
    int maxCol = fila.isEmpty() ? 0 : fila.lastKey();
    QStringList c;
    for (int i = 1; i <= maxCol; ++i) c << fila.value(i);
    out << c.join(u'|');
  }
  return out;
}

}  // namespace velmora::test
