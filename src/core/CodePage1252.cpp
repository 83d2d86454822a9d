/*
 * Converts between QString and the single-byte code page. CaracterCp1252 maps a byte to a
 * character, a reverse map built from it serves the other way, and ACp1252 writes '?' for any
 * character that has no byte.
 */
#include "core/CodePage1252.h"

#include <array>
#include <unordered_map>

namespace velmora {
namespace {

// 0x80..0x9F, the only range where the code page differs from Latin-1.
constexpr std::array<char16_t, 32> kAltos = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Built once, on first use, from all 256 bytes, so it always agrees with CaracterCp1252.
const std::unordered_map<char16_t, unsigned char>& Inversa() {
  static const auto tabla = [] {
    std::unordered_map<char16_t, unsigned char> m;
    for (int c = 0; c < 256; ++c) m.emplace(CaracterCp1252(static_cast<unsigned char>(c)).unicode(), c);
    return m;
  }();
  return tabla;
}

}  // namespace

QChar CaracterCp1252(unsigned char codigo) {
  if (codigo >= 0x80 && codigo <= 0x9F) return QChar(kAltos[codigo - 0x80]);
  return QChar(static_cast<char16_t>(codigo));
}

int CodigoCp1252(QChar c) {
  const char16_t u = c.unicode();
  // Codes below 0x80 and from 0xA0 to 0xFF are the same in both directions, so they skip the map.
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
  const auto& m = Inversa();
  auto it = m.find(u);
  return it == m.end() ? -1 : it->second;
}

QByteArray ACp1252(const QString& texto) {
  QByteArray out;
  out.reserve(texto.size());
  for (QChar c : texto) {
    const int codigo = CodigoCp1252(c);
    // A character outside the map, such as one above U+00FF that is not in kAltos, gives -1 and is
    // written as '?'.
    out.append(static_cast<char>(codigo < 0 ? '?' : codigo));
  }
  return out;
}

QString DesdeCp1252(const QByteArray& bytes) {
  QString out;
  out.reserve(bytes.size());
  for (char b : bytes) out.append(CaracterCp1252(static_cast<unsigned char>(b)));
  return out;
}

// True for an empty text.
bool EsCp1252(const QString& texto) {
  for (QChar c : texto)
    if (CodigoCp1252(c) < 0) return false;
  return true;
}

}  // namespace velmora
