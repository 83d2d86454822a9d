#include "session/Cifrado.h"

#include "core/CodePage1252.h"

namespace velmora {
namespace {

// After the first pass through the key the positions run 2, 3, ..., L, 1, 2, ...:
// position i (1-based) uses i while i <= L, then (i mod L) + 1.
int PosicionLlave(int i, int largo) { return i <= largo ? i : (i % largo) + 1; }

QString Aplicar(const QString& texto, const QString& llave, int signo) {
  if (llave.isEmpty()) return texto;
  const QByteArray t = ACp1252(texto);
  const QByteArray k = ACp1252(llave);
  const int largo = static_cast<int>(k.size());
  QByteArray out(t.size(), '\0');
  for (int i = 1; i <= t.size(); ++i) {
    const int a = static_cast<unsigned char>(t[i - 1]);
    const int b = static_cast<unsigned char>(k[PosicionLlave(i, largo) - 1]);
    // Taken modulo 256 in both directions: identical wherever the sum stays in 0..255,
    // and a defined result instead of an overflow for upper-half characters.
    const int s = signo > 0 ? a + b + 64 : a - b - 64;
    out[i - 1] = static_cast<char>(((s % 256) + 256) % 256);
  }
  return DesdeCp1252(out);
}

}  // namespace

QString Cifrar(const QString& texto, const QString& llave) { return Aplicar(texto, llave, +1); }
QString Descifrar(const QString& texto, const QString& llave) { return Aplicar(texto, llave, -1); }

}  // namespace velmora
