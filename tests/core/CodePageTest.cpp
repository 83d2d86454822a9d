/*
 * Checks the Windows-1252 conversion helpers, the decimal text of amounts and the formatting of
 * currency. CaracterCp1252 and CodigoCp1252 must be exact inverses over all 256 codes, and ACp1252
 * turns any character outside the page into '?'. TextoMonto and ValorInicial must use a decimal
 * point whatever the process locale. FormatoMoneda must format "BS" amounts by the installation's
 * regional setting set with FijarRegional, never by the PC's locale. That last rule is proved by
 * rerunning this same test binary as a child process under another LANG, with an environment
 * variable that lets a child-only test run.
 */
#include <QCoreApplication>
#include <QProcess>
#include <QLocale>
#include <clocale>
#include <gtest/gtest.h>

#include "core/CodePage1252.h"
#include "core/Formats.h"

using namespace velmora;

// The loop proves the round trip for every byte, including codes the page leaves undefined.
TEST(CodePage1252, EveryCodeRoundTripsThroughItsCharacter) {
  for (int c = 0; c < 256; ++c) {
    const QChar ch = CaracterCp1252(static_cast<unsigned char>(c));
    EXPECT_EQ(CodigoCp1252(ch), c) << c;
  }
  EXPECT_EQ(CaracterCp1252(0x80), QChar(0x20AC));
  // 0x81 has no character in the page, so it is kept as U+0081, and the round trip above still
  // holds for it.
  EXPECT_EQ(CaracterCp1252(0x81), QChar(0x0081));
  EXPECT_EQ(CaracterCp1252(0xF1), QChar(u'ñ'));
}

TEST(CodePage1252, CharactersOutsideThePageBecomeQuestionMarks) {
  // Ñ, ú and € become the single bytes 0xD1, 0xFA and 0x80, so each character is one byte.
  EXPECT_EQ(ACp1252(QStringLiteral("Ñandú €")), QByteArray("\xD1" "and\xFA" " \x80"));
  // The CJK character has no code in the page, so it becomes one '?' between the letters.
  EXPECT_EQ(ACp1252(QString::fromUtf8("a\u4E2D" "b")), QByteArray("a?b"));
  EXPECT_FALSE(EsCp1252(QString::fromUtf8("\u4E2D")));
  // The two-byte constructor keeps the leading NUL, so code 0 becomes QChar 0 rather than ending
  // the text.
  EXPECT_EQ(DesdeCp1252(QByteArray("\x00\xFF", 2)), QString(QChar(0)) + QChar(0xFF));
}

TEST(TextoMonto, WritesThePlainShortestDecimal) {
  // 0.1*3 is slightly above 0.3 in binary but prints "0.3". 2/3 prints 15 significant digits. -0.0
  // prints with no sign, and 1e20 prints every digit with no exponent.
  const struct { double v; const char* t; } casos[] = {
      {1500, "1500"}, {12.5, "12.5"}, {0.1 * 3, "0.3"}, {0, "0"}, {-0.0, "0"}, {1e20, "100000000000000000000"},
      {123456789.25, "123456789.25"}, {0.01, "0.01"}, {2.0 / 3.0, "0.666666666666667"}};
  for (const auto& c : casos) EXPECT_EQ(TextoMonto(c.v), QString::fromLatin1(c.t)) << c.t;
}

TEST(TextoMonto, DecimalCommaLocaleStillWritesAPoint) {
  const QLocale antes;
  // Both Qt's default locale and the C locale are set to comma-decimal locales; an amount must
  // still be written and read with a point.
  QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Venezuela));
  std::setlocale(LC_ALL, "es_VE.UTF-8");
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  EXPECT_EQ(TextoMonto(12.5), QStringLiteral("12.5"));
  EXPECT_EQ(ValorInicial(QStringLiteral("12.5")), 12.5);
  // Restoring both locales keeps later tests in the same process from running under a comma
  // locale.
  QLocale::setDefault(antes);
  std::setlocale(LC_ALL, "C");
}

TEST(Formats, LeadingValueAndPrintedCurrency) {
  EXPECT_EQ(ValorInicial(QStringLiteral("12abc")), 12);
  EXPECT_EQ(ValorInicial(QStringLiteral("abc")), 0);
  EXPECT_EQ(ValorInicial(QStringLiteral("")), 0);
  // A string that starts with a quote has no leading number, so it reads as 0 and not as anything
  // inside the text.
  EXPECT_EQ(ValorInicial(QStringLiteral("' OR '1'='1")), 0);
  EXPECT_EQ(FormatoMoneda(1234.5, QStringLiteral("$")), QStringLiteral("$1,234.50"));
  // The currency name "DOLARES" prints with the "$" sign, two decimals and comma thousands.
  EXPECT_EQ(FormatoMoneda(5, QStringLiteral("DOLARES")), QStringLiteral("$5.00"));
  EXPECT_EQ(FormatoMoneda(1234567, QStringLiteral("$")), QStringLiteral("$1,234,567.00"));
}

// The PC's own locale must not reach a "BS" amount: the same program under LANG=C and
// LANG=en_US.UTF-8 prints what the installation's regional setting says.
TEST(Formats, BsAmountsFollowTheRegionalSettingWhateverThePcLocale) {
  // Each pass starts this executable again, filtered to the single child test, with LANG and
  // LC_ALL set. Success needs exit code 0 and gtest's "1 test" passed summary, so a skipped child
  // does not count as a pass.
  for (const char* lang : {"C", "en_US.UTF-8"}) {
    QProcess hijo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANG"), QString::fromLatin1(lang));
    env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(lang));
    env.insert(QStringLiteral("VELMORA_MONEDA_HIJO"), QStringLiteral("1"));
    hijo.setProcessEnvironment(env);
    hijo.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=Formats.BsAmountsInThisProcess")});
    // The child gets 60000 ms to finish; a hang fails the assertion instead of blocking the run.
    ASSERT_TRUE(hijo.waitForFinished(60000));
    const QString salida = QString::fromLocal8Bit(hijo.readAll());
    EXPECT_EQ(hijo.exitCode(), 0) << lang << "\n" << salida.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("[  PASSED  ] 1 test"))) << lang << "\n" << salida.toStdString();
  }
}

TEST(Formats, BsAmountsInThisProcess) {
  // In a normal run this test is skipped, so only the child started above checks the amounts.
  if (qEnvironmentVariableIsEmpty("VELMORA_MONEDA_HIJO")) GTEST_SKIP() << "run by the test above under another LANG";
  const QString antes = Regional();
  FijarRegional(QStringLiteral("es_VE"));
  // Under es_VE a "BS" amount gets the "Bs.S" prefix, point thousands and comma decimals, while
  // "$" keeps comma thousands. Under en_US a "BS" amount prints as "$1,234.50".
  EXPECT_EQ(FormatoMoneda(1234.5, QStringLiteral("BS")), QStringLiteral("Bs.S1.234,50"));
  EXPECT_EQ(FormatoMoneda(1234567, QStringLiteral("BS")), QStringLiteral("Bs.S1.234.567,00"));
  EXPECT_EQ(FormatoMoneda(1234.5, QStringLiteral("$")), QStringLiteral("$1,234.50"));
  FijarRegional(QStringLiteral("en_US"));
  EXPECT_EQ(FormatoMoneda(1234.5, QStringLiteral("BS")), QStringLiteral("$1,234.50"));
  // Putting the earlier regional setting back leaves the process as it was found.
  FijarRegional(antes);
}
