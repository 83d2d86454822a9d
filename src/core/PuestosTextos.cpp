/*
 * Turns Los Puestos codes into the texts shown on the ticket, the values panel, the customer
 * display and the race monitor. Each lookup first reduces the code to whole hundredths in Clave,
 * then searches one of four static hash tables built on first use. The panel and customer tables
 * both start from TablaPantallas and differ only in two entries. CodigoPuesto reads a stored code
 * written with either decimal separator, and the two formatters write a code that has no entry, or
 * the form the ticket row stores.
 */
#include "core/PuestosTextos.h"

#include <QHash>
#include <QLocale>
#include <cmath>

#include "core/Formats.h"

namespace velmora {
namespace {

// A code in hundredths: 0.25 -> 25, -3 -> -300, 1120 -> 112000. A code that is not a whole
// number of hundredths has no key and so no entry in any table.
std::optional<qint64> Clave(double codigo) {
  // Rejects NaN, infinities and magnitudes past 1e12, so the hundredths stay far inside the qint64
  // range for the cast below.
  if (!std::isfinite(codigo) || std::fabs(codigo) > 1e12) return std::nullopt;
  const double centesimas = codigo * 100.0;
  const double redondo = std::round(centesimas);
  // The 1e-6 tolerance absorbs binary error: 0.35 * 100 gives 34.99999999999999, which rounds to
  // key 35. By contrast, 0.255 * 100 is about 25.5, half a hundredth off, so it has no key.
  if (std::fabs(centesimas - redondo) > 1e-6) return std::nullopt;
  return static_cast<qint64>(redondo);
}

template <typename T>
std::optional<T> Buscar(const QHash<qint64, T>& tabla, double codigo) {
  const std::optional<qint64> k = Clave(codigo);
  if (!k) return std::nullopt;
  const auto it = tabla.constFind(*k);
  if (it == tabla.constEnd()) return std::nullopt;
  return *it;
}

// The ticket's odds lines: 0.1 … 0.9 and the halves 0.25 … 0.65.
const QHash<qint64, TextosVentaPuesto>& TablaVenta() {
  // Built once, on the first call; C++ makes this static initialisation happen only once even with
  // several threads.
  static const QHash<qint64, TextosVentaPuesto> t = [] {
    QHash<qint64, TextosVentaPuesto> m{
        {10, {"10a1", "10 A  1 ", "10a1"}},         {20, {"10a2", "10 A  2 ", "10a2"}},
        {25, {"10a2,5", "10 A  2 ", "10a2,5"}},     {30, {"10a3", "10 A  3 ", "10a3"}},
        {35, {"10a3,5", "10 A  3,5 ", "10a3,5"}},   {40, {"10a4", "10 A  4 ", "10a4"}},
        {45, {"10a4,5", "10 A  4,5 ", "10a4,5"}},   {50, {"10a5", "10 A  5", "10a5"}},
        {55, {"10a5,5", "10 A  5,5 ", "10a5,5"}},   {60, {"10a6", "10 A  6 ", "10a6"}},
        {65, {"10a6,5", "10 A  6,5 ", "10a6,5"}},   {70, {"10a7", "10 A  7 ", "10a7"}},
        {80, {"10a8", "10 A  8 ", "10a8"}},         {90, {"10a9", "10 A  9 ", "10a9"}},
        {1200, {"1 PUESTOS Y 2 NINI", "", "1P2N"}}, {2200, {"2 PUESTOS Y 2 NINI", "", "2P2N"}},
        {2300, {"2 PUESTOS Y 3 NINI", "", "2P3N"}}, {3300, {"3 PUESTOS Y 3 NINI", "", "3P3N"}},
        {3400, {"3 PUESTOS Y 4 NINI", "", "3P4N"}}, {4400, {"4 PUESTOS Y 4 NINI", "", "4P4N"}},
        {4500, {"4 PUESTOS Y 5 NINI", "", "4P5N"}}, {5500, {"5 PUESTOS Y 5 NINI", "", "5P5N"}},
        {112000, {"1P y  1Y2 NINI", "", "1P y 1y2N"}}, {122000, {"1y2 y 2 NINI", "", "1y2 y 2N"}},
        {292200, {"2 PUESTOS Y 2Y2", "", "2P y 2y2"}}, {292300, {"2 PUESTOS Y 2Y3", "", "2P y 2y3"}},
        {202200, {"2Y2 Y 2 NINIS", "", "2Y2 Y 2N"}},   {233000, {"2Y3 Y 3 NINIS", "", "2y3 y 3N"}},
        {303300, {"3 NINI  Y 3Y3", "", "2N y 3y3"}},   {392300, {"3 PUESTOS Y 2Y3", "", "3P y 2y3"}},
        {393300, {"3 PUESTOS Y 3Y3", "", "3P y 3y3"}},
    };
    // The nini -2 … -5 and the places 1 … 5; -1 has no entry on the ticket.
    for (int n = 2; n <= 5; ++n) m.insert(-100 * n, {QString::number(n), "NINI", QString::number(n) + u'N'});
    // For example, place 3 gives key 300 and {"3", "PUESTO", "3"}, and nini -3 gives key -300 and
    // {"3", "NINI", "3N"}.
    for (int n = 1; n <= 5; ++n) m.insert(100 * n, {QString::number(n), "PUESTO", QString::number(n)});
    return m;
  }();
  return t;
}

// What the values panel and the customer display share; each then has its own two entries.
QHash<qint64, QString> TablaPantallas() {
  // Returned by value, so each of the two screen tables gets its own copy before adding its two
  // entries.
  QHash<qint64, QString> m{
      {10, "10a1"},      {20, "10a2"},      {25, "10a2,5"},    {30, "10a3"},      {35, "10a3,5"},
      {40, "10a4"},      {45, "10a4,5"},    {50, "10a5"},      {55, "10a5,5"},    {60, "10a6"},
      {65, "10a6,5"},    {70, "10a7"},      {80, "10a8"},      {90, "10a9"},      {1200, "1P 2N"},
      {2200, "2P 2N"},   {2300, "2P 3N"},   {3300, "3P 3N"},   {3400, "3P 4N"},   {4400, "4P 4N"},
      {4500, "4P 5N"},   {5500, "5P 5N"},   {292200, "2P Y 2Y2"}, {292300, "2P Y 2Y3"},
      {202200, "2Y2 Y 2N"}, {233000, "2Y3 Y 3N"}, {303300, "3N Y 3Y3"}, {392300, "3P Y 2Y3"},
      {393300, "3P Y 3Y3"},
  };
  // Unlike the ticket and the monitor, these screens have an entry for -1: key -100 maps to "1N".
  for (int n = 1; n <= 5; ++n) m.insert(-100 * n, QString::number(n) + u'N');
  return m;
}

const QHash<qint64, QString>& TablaPanel() {
  static const QHash<qint64, QString> t = [] {
    QHash<qint64, QString> m = TablaPantallas();
    m.insert(112000, "1P 1Y2N");
    m.insert(122000, "1Y2 2N");
    return m;
  }();
  return t;
}

const QHash<qint64, QString>& TablaCliente() {
  static const QHash<qint64, QString> t = [] {
    QHash<qint64, QString> m = TablaPantallas();
    m.insert(112000, "1P Y 1Y2N");
    m.insert(122000, "1Y2 Y 2N");
    return m;
  }();
  return t;
}

const QHash<qint64, QString>& TablaMonitor() {
  static const QHash<qint64, QString> t = [] {
    QHash<qint64, QString> m{
        {1200, "1p2nini"},      {2200, "2p2nini"},      {2300, "2p3nini"},      {3300, "3p3nini"},
        {3400, "3p4nini"},      {4400, "4p4nini"},      {4500, "4p5nini"},      {5500, "5p5nini"},
        {122000, "1y2 2N"},     {292200, "2P Y 2Y2"},   {292300, "2P Y 2Y3"},   {202200, "2N Y 2Y2"},
        {233000, "2Y3 Y 3N"},   {303300, "3N Y 3Y3"},   {392300, "3P Y 2Y3"},   {393300, "3P Y 3Y3"},
    };
    for (int n = 2; n <= 5; ++n) m.insert(-100 * n, QString::number(n) + QStringLiteral("nini"));
    // "0,1" … "0,9": the digit after the comma becomes the number after the slash.
    for (int n = 1; n <= 9; ++n) m.insert(10 * n, QStringLiteral("10/") + QString::number(n));
    return m;
  }();
  return t;
}

}  // namespace

std::optional<double> CodigoPuesto(const QString& texto) {
  QString t = texto.trimmed();
  t.replace(u',', u'.');
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

// All four lookups go through Buscar, so a code that is not a whole number of hundredths gives
// nullopt, the same as a code with no entry.
std::optional<TextosVentaPuesto> TextosVenta(double codigo) { return Buscar(TablaVenta(), codigo); }
std::optional<QString> TextoPanelValores(double codigo) { return Buscar(TablaPanel(), codigo); }
std::optional<QString> TextoPantallaCliente(double codigo) { return Buscar(TablaCliente(), codigo); }
std::optional<QString> TextoMonitorCarrera(double codigo) { return Buscar(TablaMonitor(), codigo); }

QString CodigoComoTexto(double codigo) {
  QLocale regional(Regional());
  // Without grouping, 1120 shows as "1120" rather than with a thousands separator. The 'g' format
  // with 15 significant digits prints 0.15 as "0,15" under a comma locale, instead of exposing
  // binary digits.
  regional.setNumberOptions(QLocale::OmitGroupSeparator);
  return regional.toString(codigo, 'g', 15);
}

// The storage form comes from TextoMonto, the same helper that formats amounts.
QString CodigoParaGuardar(double codigo) { return TextoMonto(codigo); }

}  // namespace velmora
