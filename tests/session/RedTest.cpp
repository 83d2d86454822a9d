/*
 * Tests the IPv4 text check, the public-address lookup against local HTTP servers and the raw
 * fetch that feeds it. Each lookup walks its list of service URLs in order, rejects any answer
 * that is not a plain dotted address, and stops at the first good one; the numeric arguments bound
 * one service and the whole search.
 */
#include <gtest/gtest.h>
#include <QElapsedTimer>

#include "QtPrinters.h"
#include "ServidorHttp.h"
#include "session/Red.h"

using namespace velmora;
using namespace velmora::test;

TEST(DireccionIPv4, AcceptsOnlyFourNumbersUpTo255) {
  struct Caso {
    const char* texto;
    bool valida;
  } casos[] = {
      {"190.2.3.4", true},  {"0.0.0.0", true},    {"255.255.255.255", true}, {"256.1.1.1", false}, {"10.0.0", false},
      {"1.2.3.4.5", false}, {"a.b.c.d", false},   {"1..2.3", false},         {"", false},          {"-1.2.3.4", false},
      {"1.2.3.4 ", false},  {"1.2.3.0x1", false}, {"1.2.3.1000", false},     {"<html>", false},
  };
  // Only four decimal parts each up to 255 pass; trailing space, hex, empty parts, a fifth part or
  // markup all fail.
  for (const Caso& c : casos) EXPECT_EQ(EsDireccionIPv4(QString::fromLatin1(c.texto)), c.valida) << c.texto;
}

TEST(IpPublica, AsksTheServicesInOrderUntilOneAnswersAnAddress) {
  ServidorHttp fueraDeRango("256.1.1.1");
  ServidorHttp corta("10.0.0");
  ServidorHttp buena("190.2.3.4\n");
  ServidorHttp sobrante("200.1.1.1");
  const QString ip =
      ObtenerIPPublica({ServidorHttp::UrlCerrada(), fueraDeRango.Url(), corta.Url(), buena.Url(), sobrante.Url()});
  EXPECT_EQ(ip, QStringLiteral("190.2.3.4"));
  EXPECT_EQ(fueraDeRango.conexiones, 1);
  EXPECT_EQ(corta.conexiones, 1);
  EXPECT_EQ(sobrante.conexiones, 0);  // the first accepted answer ends the search
}

// The silent server is contacted once and, with 800 per service and 3000 overall, costs about 800
// before the second answers, well under 2500.
TEST(IpPublica, ADeadServiceCostsItsTimeLimitOnly) {
  ServidorHttp muda("", ServidorHttp::Callar);
  ServidorHttp buena("190.2.3.4");
  QElapsedTimer t;
  t.start();
  EXPECT_EQ(ObtenerIPPublica({muda.Url(), buena.Url()}, 800, 3000), QStringLiteral("190.2.3.4"));
  EXPECT_EQ(muda.conexiones, 1);
  EXPECT_LT(t.elapsed(), 2500);
}

// Three silent services at 1500 each would exceed the 2000 overall bound, so the search must stop
// near it, under 3500.
TEST(IpPublica, NoServiceAnsweringGivesEmptyTextWithinTheOverallLimit) {
  ServidorHttp a("", ServidorHttp::Callar), b("", ServidorHttp::Callar), c("", ServidorHttp::Callar);
  QElapsedTimer t;
  t.start();
  EXPECT_EQ(ObtenerIPPublica({a.Url(), b.Url(), c.Url()}, 1500, 2000), QString());
  EXPECT_LT(t.elapsed(), 3500);
  // An empty list and a URL that cannot be parsed both give empty text without waiting.
  EXPECT_EQ(ObtenerIPPublica({}), QString());
  EXPECT_EQ(ObtenerIPPublica({QStringLiteral("no es una direccion")}), QString());
}

TEST(Gurl, RemovesNulCharactersAndCapsTheAnswer) {
  ServidorHttp conNulos(QByteArray("190.2", 5) + QByteArray(1, '\0') + QByteArray(".3.4"));
  EXPECT_EQ(Gurl(conNulos.Url(), 2000), QStringLiteral("190.2.3.4"));
  // A 100000-byte body must come back as at most 4096 characters.
  ServidorHttp enorme(QByteArray(100000, 'x'));
  EXPECT_LE(Gurl(enorme.Url(), 2000).size(), 4096);
}
