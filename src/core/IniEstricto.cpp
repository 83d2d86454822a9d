/*
 * Reads the installation file's INI text strictly: it decodes UTF-8, drops a leading byte-order
 * mark, then walks the lines keeping the current group, and stores each key with its value and
 * line number, in file order, under that group. Quoted values go through ValorEntreComillas, which
 * unescapes them and allows only a comment after the closing quote; other values go through
 * ValorSimple, which cuts at a ";" that follows a blank. ValorIniEscrito works the other way
 * round, quoting a value whose plain form that reading would change. Every breach throws ErrorIni
 * with its line.
 */
#include "core/IniEstricto.h"

#include <QStringDecoder>

namespace velmora {

namespace {

bool Blanco(QChar c) { return c == u' ' || c == u'\t'; }

// The rest of a line after a value or a group: nothing, or a comment.
bool SoloComentario(QStringView resto) {
  const QStringView t = resto.trimmed();
  return t.isEmpty() || t.startsWith(u';') || t.startsWith(u'#');
}

QString ValorEntreComillas(QStringView t, int linea) {
  QString v;
  for (qsizetype i = 1; i < t.size(); ++i) {
    const QChar c = t[i];
    if (c == u'"') {
      if (!SoloComentario(t.mid(i + 1)))
        throw ErrorIni(linea, QStringLiteral("hay texto después de la comilla que cierra el valor"));
      return v;
    }
    if (c != u'\\') {
      v += c;
      continue;
    }
    // A backslash as the last character leaves the loop and ends in the missing-quote error.
    if (++i >= t.size()) break;
    switch (t[i].unicode()) {
      case u'"': v += u'"'; break;
      case u'\\': v += u'\\'; break;
      case u't': v += u'\t'; break;
      case u'n': v += u'\n'; break;
      case u'r': v += u'\r'; break;
      default:
        throw ErrorIni(linea, QStringLiteral("\\%1 no es una secuencia válida entre comillas (use \\\" o \\\\)")
                                  .arg(t[i]));
    }
  }
  throw ErrorIni(linea, QStringLiteral("falta la comilla que cierra el valor"));
}

QString ValorSimple(QStringView t) {
  // A comment starts at a ";" that begins the value or follows a blank: "ab;cd" is a value,
  // "ab ;cd" is "ab" and a comment.
  if (t.startsWith(u';')) return QString();
  // The scan starts at 1 because a leading ";" was handled above. For example, "ab ;cd" finds ";"
  // at 3 after a blank and gives "ab".
  for (qsizetype i = 1; i < t.size(); ++i)
    if (t[i] == u';' && Blanco(t[i - 1])) return t.left(i).trimmed().toString();
  return t.trimmed().toString();
}

}  // namespace

IniEstricto IniEstricto::Leer(const QByteArray& contenido) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString texto = utf8.decode(contenido);
  if (utf8.hasError()) throw ErrorIni(0, QStringLiteral("el archivo no está escrito en UTF-8"));
  // Without this, the first group or key would carry U+FEFF and never match its name.
  if (texto.startsWith(QChar(0xFEFF))) texto.remove(0, 1);

  IniEstricto ini;
  QString grupo;
  const QStringList lineas = texto.split(u'\n');
  for (int n = 0; n < lineas.size(); ++n) {
    const int linea = n + 1;
    QStringView l(lineas[n]);
    // A CRLF file split at '\n' leaves a '\r' on each line.
    if (l.endsWith(u'\r')) l.chop(1);
    const QStringView t = l.trimmed();
    if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'#')) continue;
    if (t.startsWith(u'[')) {
      const qsizetype cierre = t.indexOf(u']');
      if (cierre < 0 || !SoloComentario(t.mid(cierre + 1)))
        throw ErrorIni(linea, QStringLiteral("un grupo se escribe [nombre]"));
      // Keys written before any group header stay under the group held in `grupo` when the loop
      // starts.
      grupo = t.mid(1, cierre - 1).trimmed().toString();
      continue;
    }
    const qsizetype igual = t.indexOf(u'=');
    // This rejects a line with no "=" as well as a line such as "=x", which has no key.
    if (igual <= 0) throw ErrorIni(linea, QStringLiteral("no es un grupo, una clave=valor ni un comentario"));
    const QString clave = t.left(igual).trimmed().toString();
    const QStringView resto = t.mid(igual + 1).trimmed();
    ValorIni v;
    v.linea = linea;
    v.texto = resto.startsWith(u'"') ? ValorEntreComillas(resto, linea) : ValorSimple(resto);
    // A group header that repeats continues the same list. The duplicate check runs per group, so
    // one key may appear in several groups.
    auto& claves = ini.grupos_[grupo];
    for (const auto& [k, previo] : claves)
      if (k == clave)
        throw ErrorIni(linea, QStringLiteral("la clave %1 ya está en la línea %2 del grupo [%3]")
                                  .arg(clave)
                                  .arg(previo.linea)
                                  .arg(grupo));
    claves.append({clave, v});
  }
  return ini;
}

// value() gives an empty list for an unknown group, so a missing group and a missing key both give
// nullopt.
std::optional<ValorIni> IniEstricto::Valor(const QString& grupo, const QString& clave) const {
  for (const auto& [k, v] : grupos_.value(grupo))
    if (k == clave) return v;
  return std::nullopt;
}

QStringList IniEstricto::Claves(const QString& grupo) const {
  QStringList claves;
  for (const auto& [k, v] : grupos_.value(grupo)) claves << k;
  return claves;
}

QString ValorIniEscrito(const QString& valor) {
  bool simple = !valor.isEmpty() && !Blanco(valor.front()) && !Blanco(valor.back()) && !valor.startsWith(u'"') && !valor.startsWith(u';') &&
                !valor.contains(u'\n') && !valor.contains(u'\r');
  for (qsizetype i = 1; simple && i < valor.size(); ++i) simple = !(valor[i] == u';' && Blanco(valor[i - 1]));
  // An empty value is written as nothing: "key=" reads back as empty.
  if (simple || valor.isEmpty()) return valor;
  QString e = QStringLiteral("\"");
  for (const QChar c : valor) {
    // Only quotes, backslashes and line breaks are escaped. Tabs and ";" stay literal inside the
    // quotes.
    if (c == u'"' || c == u'\\') e += u'\\';
    if (c == u'\n') e += QStringLiteral("\\n");
    else if (c == u'\r') e += QStringLiteral("\\r");
    else e += c;
  }
  return e + u'"';
}

}  // namespace velmora
