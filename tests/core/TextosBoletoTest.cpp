/*
 * Checks the words shown for each stored ticket state, with a state that has no words shown as its
 * own number (9 gives "9"), and the currency label for the two tested codes.
 */
#include <gtest/gtest.h>

#include "core/TextosBoleto.h"

using namespace velmora;

TEST(TextosBoleto, EveryStoredStateHasItsWordsAndAnUnknownOneItsNumber) {
  const std::pair<int, const char*> casos[] = {{0, "VENDIDO"},         {1, "GANADOR POR PAGAR"},
                                               {2, "GANADOR PAGADO"},  {3, "RETIRADO PAGADO"},
                                               {4, "RETIRADO POR PAGAR"}, {5, "EMPATE POR PAGAR"},
                                               {9, "9"}};
  for (const auto& [estatus, texto] : casos) EXPECT_EQ(TextoEstatus(estatus), QString::fromUtf8(texto)) << estatus;
  EXPECT_EQ(EtiquetaDe(1), QStringLiteral("BS"));
  EXPECT_EQ(EtiquetaDe(2), QStringLiteral("$"));
}
