#pragma once
// Texts a clerk, a scanner or an intruder may put into any box of the terminal: quoting and
// SQL tricks, control characters, very long input, every character of code page 1252 and
// characters beyond it.
#include <QList>
#include <QString>
#include <string>

#include "core/CodePage1252.h"

namespace velmora::test {

struct TextoHostil {
  std::string nombre;  // for the failure report: the text itself may not print
  QString texto;
};

inline QList<TextoHostil> CorpusHostil() {
  const QChar nul(0);
  QList<TextoHostil> c{
      {"comilla simple", QStringLiteral("'")},
      {"comilla doble", QStringLiteral("\"")},
      {"acento grave", QStringLiteral("`")},
      {"barra invertida", QStringLiteral("\\")},
      {"comilla escapada", QStringLiteral("\\'")},
      {"barra escapada y comilla", QStringLiteral("\\\\'")},
      {"comentario --", QStringLiteral("x' -- ")},
      {"comentario #", QStringLiteral("x'#")},
      {"comentario de bloque", QStringLiteral("/*' */")},
      {"OR 1=1", QStringLiteral("' OR '1'='1")},
      {"OR 1=1 comentado", QStringLiteral("' OR 1=1 -- ")},
      {"OR con comillas dobles", QStringLiteral("\" OR \"\"=\"")},
      {"paréntesis", QStringLiteral("') OR ('a'='a")},
      {"DROP TABLE", QStringLiteral("'; DROP TABLE ma_principal; --")},
      {"DROP TABLE sin comilla", QStringLiteral("; DROP TABLE usuarios")},
      {"UNION", QStringLiteral("' UNION SELECT usuario, clave FROM usuarios -- ")},
      {"UNION ALL", QStringLiteral("x' UNION ALL SELECT NULL,NULL,NULL#")},
      {"comodines de LIKE", QStringLiteral("%_%")},
      {"formato", QStringLiteral("%1%2%n%s{0}")},
      {"NUL", QString(nul)},
      {"NUL en medio", QStringLiteral("T1") + nul + QStringLiteral("' OR '1'='1")},
      {"saltos y tabulador", QStringLiteral("\r\n\t")},
      {"solo blancos", QStringLiteral("   ")},
      {"10.000 caracteres", QStringLiteral("' OR '1'='1 -- ").repeated(667).left(10000)},
      {"10.000 cifras", QString(10000, u'9')},
      {"cirílico", QStringLiteral("Привет")},
      {"chino", QStringLiteral("中文")},
      {"cifras no latinas", QStringLiteral("١٢٣１２３")},
      {"invisibles y de dirección", QStringLiteral("\u200B\uFEFF\u202E")},
      {"sustituto suelto", QString(QChar(0xD800))},
      {"emoji", QStringLiteral("🏇")},
      {"emoji compuesto", QStringLiteral("👨‍👩‍👧")},
  };
  // Every code of the page in pieces of at most eight, so that each one also fits the shortest
  // box (nine characters) whole. The pieces break the digits in two: a piece that was a plain
  // number would rightly be read as that number by a number box.
  for (int desde = 0; desde < 256;) {
    const int hasta = qMin(255, (desde + 4) / 8 * 8 + 3);
    QString t;
    for (int codigo = desde; codigo <= hasta; ++codigo) t += CaracterCp1252(static_cast<unsigned char>(codigo));
    c << TextoHostil{"cp1252 " + QString::number(desde, 16).rightJustified(2, u'0').toStdString() + "-" +
                         QString::number(hasta, 16).rightJustified(2, u'0').toStdString(),
                     t};
    desde = hasta + 1;
  }
  return c;
}

}  // namespace velmora::test
