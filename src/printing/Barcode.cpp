/*
 * Encodes text into width strings for four symbologies and draws them. Code 39 and Codabar look up
 * each character in a character table and frame the result with the pattern of their start/stop
 * character. Code 128 indexes its table by value and adds a weighted check. Interleaved 2 of 5
 * pairs digits. DibujarCodigo picks the encoder by name and builds the whole width string first.
 * Only then does it walk the string, drawing even positions as bars and advancing over odd ones as
 * spaces.
 */
#include "printing/Barcode.h"

#include <array>

#include "printing/PageSurface.h"
#include "printing/PrintError.h"

namespace velmora {

namespace {

// One character and its width string in a lookup table.
struct Elemento {
  char caracter;
  const char* patron;
};

// Code 39 (ISO/IEC 16388): nine elements, three of them wide.
constexpr Elemento kCode39[] = {
    {'0', "111221211"}, {'1', "211211112"}, {'2', "112211112"}, {'3', "212211111"}, {'4', "111221112"},
    {'5', "211221111"}, {'6', "112221111"}, {'7', "111211212"}, {'8', "211211211"}, {'9', "112211211"},
    {'A', "211112112"}, {'B', "112112112"}, {'C', "212112111"}, {'D', "111122112"}, {'E', "211122111"},
    {'F', "112122111"}, {'G', "111112212"}, {'H', "211112211"}, {'I', "112112211"}, {'J', "111122211"},
    {'K', "211111122"}, {'L', "112111122"}, {'M', "212111121"}, {'N', "111121122"}, {'O', "211121121"},
    {'P', "112121121"}, {'Q', "111111222"}, {'R', "211111221"}, {'S', "112111221"}, {'T', "111121221"},
    {'U', "221111112"}, {'V', "122111112"}, {'W', "222111111"}, {'X', "121121112"}, {'Y', "221121111"},
    {'Z', "122121111"}, {'-', "121111212"}, {'.', "221111211"}, {' ', "122111211"}, {'$', "121212111"},
    {'/', "121211121"}, {'+', "121112121"}, {'%', "111212121"}, {'*', "121121211"},
};

// Codabar (ANSI/AIM BC3): seven elements.
constexpr Elemento kCodabar[] = {
    {'0', "1111122"}, {'1', "1111221"}, {'2', "1112112"}, {'3', "2211111"}, {'4', "1121121"},
    {'5', "2111121"}, {'6', "1211112"}, {'7', "1211211"}, {'8', "1221111"}, {'9', "2112111"},
    {'-', "1112211"}, {'$', "1122111"}, {':', "2111212"}, {'/', "2121112"}, {'.', "2121211"},
    {'+', "1121212"}, {'A', "1122121"}, {'B', "1212112"}, {'C', "1112122"}, {'D', "1112221"},
};

// Code 128 (ISO/IEC 15417), values 0-106; 103-105 are the three starts, 106 the stop.
constexpr std::array<const char*, 107> kCode128 = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};
constexpr int kStartB = 104;
constexpr int kStop = 106;

// Interleaved 2 of 5 (ISO/IEC 16390) digits, wide = 3.
constexpr std::array<const char*, 10> kDosDeCinco = {
    "11331", "31113", "13113", "33111", "11313", "31311", "13311", "11133", "31131", "13131",
};

template <std::size_t N>
const char* Patron(const Elemento (&tabla)[N], QChar c) {
  // This is tested before the narrowing cast below, so a code point above 127 cannot match an
  // ASCII entry through its low byte, as U+0130 would match '0'.
  if (c.unicode() > 127) return nullptr;
  for (const Elemento& e : tabla)
    if (e.caracter == static_cast<char>(c.unicode())) return e.patron;
  return nullptr;
}

template <std::size_t N>
QString ConSeparadores(const Elemento (&tabla)[N], QChar inicioFin, const QString& texto) {
  // The start/stop pattern is looked up once and placed at both ends; the "1" after it and after
  // each character is the narrow gap between characters.
  const QString bordes = QLatin1String(Patron(tabla, inicioFin));
  QString r = bordes + u'1';
  for (QChar c : texto)
    if (const char* p = Patron(tabla, c)) r += QLatin1String(p) + u'1';
  return r + bordes;
}

// Only a-z: the tables hold ASCII alone, and a locale-aware upper-casing would turn
// "ß" into "SS" and invent characters the clerk never typed.
QString MayusculasAscii(QString texto) {
  for (QChar& c : texto)
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
  return texto;
}

}  // namespace

QString Codigo39(const QString& texto) { return ConSeparadores(kCode39, u'*', texto); }

QString CodigoCodabar(const QString& texto) { return ConSeparadores(kCodabar, u'A', texto); }

QString Codigo128(const QString& texto) {
  // Every symbol starts in code set B; its value 104 also seeds the check sum.
  QString r = QLatin1String(kCode128[kStartB]);
  long long suma = kStartB;
  int posicion = 0;
  for (QChar c : texto) {
    const int codigo = c.unicode();
    // Skipped characters do not advance posicion, so the weights follow only the encoded
    // characters.
    if (codigo < 32 || codigo > 126) continue;
    // In code set B the value is the code minus 32: 'A' (65) is value 33.
    const int valor = codigo - 32;
    ++posicion;
    // Weights start at 1; with '~' (value 94) the product first exceeds 32767 at position 349.
    const long long producto = static_cast<long long>(valor) * posicion;
    if (producto > 32767)
      throw ErrorImpresion(QStringLiteral("El texto es demasiado largo para el código de barras (%1 caracteres)")
                               .arg(texto.size()));
    suma += producto;
    r += QLatin1String(kCode128[valor]);
  }
  // For "AB": 104 + 33×1 + 34×2 = 205, and 205 % 103 = 102 selects the check pattern.
  r += QLatin1String(kCode128[suma % 103]);
  return r + QLatin1String(kCode128[kStop]);
}

QString Codigo2de5(const QString& texto) {
  if (texto.size() > 20)
    throw ErrorImpresion(QStringLiteral("El código 2 de 5 admite como máximo 20 dígitos: %1").arg(texto));
  if (texto.size() % 2 != 0)
    throw ErrorImpresion(QStringLiteral("El código 2 de 5 necesita un número par de dígitos: %1").arg(texto));
  for (QChar c : texto)
    if (c < u'0' || c > u'9')
      throw ErrorImpresion(QStringLiteral("El código 2 de 5 admite solo dígitos: %1").arg(texto));
  // The fixed opening and closing patterns frame the digit pairs.
  QString r = QStringLiteral("1111");
  // Each pair of digits makes ten elements: the first digit's five widths become the bars and the
  // second's the spaces, taken alternately; "12" gives 3113111133.
  for (int i = 0; i < texto.size(); i += 2) {
    // Subtracting '0' turns an already checked digit into its table index, 0 to 9.
    const char* barras = kDosDeCinco[texto[i].unicode() - '0'];
    const char* espacios = kDosDeCinco[texto[i + 1].unicode() - '0'];
    for (int e = 0; e < 5; ++e) {
      r += QLatin1Char(barras[e]);
      r += QLatin1Char(espacios[e]);
    }
  }
  return r + QStringLiteral("311");
}

void DibujarCodigo(const QString& simbologia, const QString& texto, SuperficiePagina& s, int modulo,
                   float alto, float x, float y) {
  QString anchos;
  if (simbologia == QStringLiteral("39")) {
    // The Code 39 and Codabar tables hold upper case only, so lower-case letters would otherwise
    // be skipped.
    anchos = Codigo39(MayusculasAscii(texto));
  } else if (simbologia == QStringLiteral("128")) {
    anchos = Codigo128(texto);
  } else if (simbologia == QStringLiteral("2/5")) {
    // The zero is added before Codigo2de5 checks the length, so 21 digits become 22 and are
    // refused.
    anchos = Codigo2de5(texto.size() % 2 != 0 ? texto + u'0' : texto);
  } else if (simbologia == QStringLiteral("Codabar")) {
    anchos = CodigoCodabar(MayusculasAscii(texto));
  } else {
    throw ErrorImpresion(QStringLiteral("Tipo de código de barras desconocido: %1").arg(simbologia));
  }

  // Spaces are drawn 30 % wider than nominal, as on every ticket already in circulation:
  // old and new tickets must look alike to the scanners at the counters.
  double actual = x;
  // Width strings start with a bar, so even positions are bars and odd ones spaces. With modulo 2,
  // "211" draws a bar 4 wide at x, moves 2.6 for the space, then draws a bar 2 wide.
  for (int i = 0; i < anchos.size(); ++i) {
    // Each digit times modulo is the element's width in surface units.
    const double ancho = double(anchos[i].unicode() - '0') * modulo;
    if (i % 2 == 0) {
      s.Rectangulo(actual, y, ancho, alto);
      actual += ancho;
    } else {
      actual += ancho * 1.3;
    }
  }
}

}  // namespace velmora
