#include "core/Formats.h"

#include <QLocale>
#include <cmath>

namespace velmora {

QString TextoMonto(double monto) {
  if (!std::isfinite(monto)) return QStringLiteral("0");
  // QString::number ignores the PC's locale: a decimal comma must never reach a key.
  QString s = QString::number(monto, 'g', 15);
  if (s.contains(u'e')) {
    // Very large or very small values: written out in full, never with an exponent.
    s = QString::number(monto, 'f', 15);
    if (s.contains(u'.')) {
      while (s.endsWith(u'0')) s.chop(1);
      if (s.endsWith(u'.')) s.chop(1);
    }
  }
  if (s == QStringLiteral("-0")) s = QStringLiteral("0");
  return s;
}

QString FechaSql(const QDate& fecha) { return fecha.toString(QStringLiteral("yyyy-MM-dd")); }

double ValorInicial(const QString& texto) {
  const QString t = texto.trimmed();
  int i = 0;
  if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) ++i;
  const int inicioDigitos = i;
  while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) ++i;
  if (i < t.size() && t[i] == u'.') {
    ++i;
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) ++i;
  }
  if (i == inicioDigitos) return 0;
  bool ok = false;
  const double v = t.left(i).toDouble(&ok);
  return ok ? v : 0;
}

namespace {

QLocale& LocaleRegional() {
  static QLocale regional(QStringLiteral("es_VE"));
  return regional;
}

}  // namespace

void FijarRegional(const QString& locale) { LocaleRegional() = QLocale(locale); }

QString Regional() { return LocaleRegional().name(); }

QString FormatoMoneda(double monto, const QString& etiquetaMoneda) {
  if (etiquetaMoneda == QStringLiteral("BS")) return LocaleRegional().toCurrencyString(monto);
  const QLocale c = QLocale::c();
  QString cifra = c.toString(std::fabs(monto), 'f', 2);
  // Group the integer part by thousands with ',' as in "$#,##0.00".
  const int punto = cifra.indexOf(u'.');
  QString entero = cifra.left(punto);
  const QString dec = cifra.mid(punto);
  for (int i = entero.size() - 3; i > 0; i -= 3) entero.insert(i, u',');
  return (monto < 0 ? QStringLiteral("-$") : QStringLiteral("$")) + entero + dec;
}

}  // namespace velmora
