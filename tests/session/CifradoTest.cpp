#include <gtest/gtest.h>

#include "core/CodePage1252.h"
#include "session/Cifrado.h"

using namespace velmora;

namespace {
QString DeCodigos(std::initializer_list<int> codigos) {
  QString s;
  for (int c : codigos) s.append(CaracterCp1252(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

TEST(Cifrado, KnownPasswordUnderThePasswordKey) {
  // '1'+'5'+64, '2'+'7'+64, '3'+'0'+64, '4'+'9'+64
  EXPECT_EQ(Cifrar(QStringLiteral("1234"), kClaveContrasenas), DeCodigos({166, 169, 163, 173}));
  EXPECT_EQ(Descifrar(DeCodigos({166, 169, 163, 173}), kClaveContrasenas), QStringLiteral("1234"));
}

TEST(Cifrado, EmptyKeyAndEmptyTextAreReturnedUnchanged) {
  EXPECT_EQ(Cifrar(QStringLiteral("abc"), QString()), QStringLiteral("abc"));
  EXPECT_EQ(Descifrar(QStringLiteral("abc"), QString()), QStringLiteral("abc"));
  EXPECT_EQ(Cifrar(QString(), QStringLiteral("k")), QString());
  EXPECT_TRUE(Descifrar(QString(), QStringLiteral("k")).isEmpty());
}

TEST(Cifrado, KeyPositionsRestartAtTheSecondCharacter) {
  // With an all-zero text offset, each output code shows which key character was used.
  const QString llave = QStringLiteral("ABC");  // 65, 66, 67
  const QString texto(7, QChar(0));
  const QString c = Cifrar(texto, llave);
  // Positions 1..L use the key in order; L+1 uses the second character, 2L the first.
  const int esperado[] = {65, 66, 67, 66, 67, 65, 66};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(CodigoCp1252(c[i]), (esperado[i] + 64) % 256) << "position " << i + 1;

  // A text exactly as long as the key uses each key character once, in order.
  EXPECT_EQ(Cifrar(QStringLiteral("aaa"), llave), DeCodigos({97 + 65 + 64 - 256, 97 + 66 + 64 - 256, 97 + 67 + 64 - 256}));
}

TEST(Cifrado, SumsPastTheCodeRangeWrapAndRoundTrip) {
  // 96 + 96 + 64 = 256: the original wraps to NUL; it must be kept, not trimmed.
  const QString nul = Cifrar(QStringLiteral("`"), QStringLiteral("`"));
  ASSERT_EQ(nul.size(), 1);
  EXPECT_EQ(nul[0].unicode(), 0);
  EXPECT_EQ(Descifrar(nul, QStringLiteral("`")), QStringLiteral("`"));

  // Both characters in the upper half (a + b > 447) used to be a run-time error; now taken
  // modulo 256 and still inverse.
  const QString alto = QStringLiteral("ÿñÑ€");
  const QString llave = QStringLiteral("ÿÿ");
  EXPECT_EQ(Descifrar(Cifrar(alto, llave), llave), alto);
  EXPECT_EQ(CodigoCp1252(Cifrar(QStringLiteral("ÿ"), QStringLiteral("ÿ"))[0]), (255 + 255 + 64) % 256);
}

TEST(Cifrado, RoundTripsOverEveryCodeAndTicketLikeKeys) {
  QString todo;
  for (int c = 0; c < 256; ++c) todo.append(CaracterCp1252(static_cast<unsigned char>(c)));
  for (const QString& llave : {QStringLiteral("570926kveb"), QStringLiteral("7G1401071234"), QStringLiteral("x"),
                               QStringLiteral("12.5G140107")}) {
    const QString c = Cifrar(todo, llave);
    EXPECT_EQ(c.size(), todo.size());
    EXPECT_EQ(Descifrar(c, llave), todo);
  }
  const QString llave = QStringLiteral("k");
  const QString largo(40000, QChar(u'z'));
  EXPECT_EQ(Descifrar(Cifrar(largo, llave), llave), largo);
}
