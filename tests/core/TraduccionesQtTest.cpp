#include <gtest/gtest.h>
#include <QMessageBox>
#include <QPushButton>

#include "core/TraduccionesQt.h"

using namespace velmora;

namespace {

QString Boton(QMessageBox::StandardButton b) {
  QMessageBox caja;
  caja.setStandardButtons(b);
  return caja.button(b)->text().remove(u'&');
}

}  // namespace

TEST(TraduccionesQt, StandardButtonsSpeakTheInstallationsLanguage) {
  ASSERT_TRUE(InstalarTraduccionesQt(QStringLiteral("es_VE")));
  EXPECT_EQ(Boton(QMessageBox::Yes), QStringLiteral("Sí"));
  EXPECT_EQ(Boton(QMessageBox::Cancel), QStringLiteral("Cancelar"));
  // A language without Qt's texts falls back to English instead of mixing the two.
  EXPECT_FALSE(InstalarTraduccionesQt(QStringLiteral("C")));
  EXPECT_EQ(Boton(QMessageBox::Yes), QStringLiteral("Yes"));
}
