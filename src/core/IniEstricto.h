#pragma once
// The installation file's INI form, read strictly: a value is taken exactly as written, or
// the file is refused with the line and the reason. (Qt's reader cuts a value at ";" and
// splits it at commas, so a password "ab;cd" would silently become "ab".)
//
//   [group]            ; a comment after blanks
//   key=value          ; the value is the text up to " ;", blanks around it dropped: ab;cd is "ab;cd" 
//   key="  a ;b \"c\\ "  ; in double quotes: every character as written, \" a quote, \\ a backslash
//   # and ; at the start of a line make it a comment
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace velmora {

class ErrorIni : public std::runtime_error {
 public:
  ErrorIni(int linea, const QString& motivo)
      : std::runtime_error(motivo.toStdString()), linea_(linea), motivo_(motivo) {}
  int Linea() const { return linea_; }  // 0: the file as a whole
  const QString& Motivo() const { return motivo_; }

 private:
  int linea_;
  QString motivo_;
};

struct ValorIni {
  QString texto;
  int linea = 0;
};

class IniEstricto {
 public:
  // Throws ErrorIni for a line that is neither a group, a key nor a comment, an unclosed
  // quote, an unknown escape, text after a closing quote, a key given twice or text that is
  // not UTF-8.
  static IniEstricto Leer(const QByteArray& contenido);

  std::optional<ValorIni> Valor(const QString& grupo, const QString& clave) const;
  QStringList Claves(const QString& grupo) const;  // in file order

 private:
  QMap<QString, QList<std::pair<QString, ValorIni>>> grupos_;
};

// One value as the reader takes it back whole: plain when it can be, in quotes otherwise.
QString ValorIniEscrito(const QString& valor);

}  // namespace velmora
