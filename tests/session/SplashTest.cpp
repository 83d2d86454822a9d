/*
 * Checks that the splash shows the version title, arms a 3000 ms timer, and that the first key
 * stops the timer and emits its end signal exactly once.
 */
#include <gtest/gtest.h>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "QtPrinters.h"
#include "session/frmSplash.h"

using namespace velmora;

TEST(Splash, ShowsTheTitleForThreeSecondsOrUntilAKeyIsPressed) {
  frmSplash splash;
  QSignalSpy fin(&splash, &frmSplash::terminado);
  EXPECT_EQ(splash.findChild<QLabel*>(QStringLiteral("Label_version"))->text(),
            QStringLiteral("....:::: Velmora 2.8.06::::...."));
  auto* timer = splash.findChild<QTimer*>(QStringLiteral("Timer1"));
  EXPECT_EQ(timer->interval(), 3000);
  EXPECT_TRUE(timer->isActive());
  splash.show();
  QTest::keyClick(&splash, Qt::Key_Space);
  EXPECT_EQ(fin.count(), 1);
  EXPECT_FALSE(timer->isActive());
  // A second key after the first must not emit again.
  QTest::keyClick(&splash, Qt::Key_Return);  // the login is opened once only
  EXPECT_EQ(fin.count(), 1);
}
