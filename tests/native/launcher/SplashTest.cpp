#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QSet>
#include <QTest>

#include "native/launcher/Splash.h"

namespace tavu::launcher {
namespace {

TEST(Splash, IsABorderlessTopmostPictureCentredOnTheScreen) {
  Splash splash;
  splash.show();
  EXPECT_EQ(splash.size(), QSize(504, 360));
  EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(splash.geometry(), QRect(screen.left() + (screen.width() - 504) / 2,
                                     screen.top() + (screen.height() - 360) / 2, 504, 360));
}

TEST(Splash, ShowsAPictureRatherThanAnEmptyWindow) {
  Splash splash;
  const QImage picture = splash.grab().toImage();
  ASSERT_EQ(picture.size(), QSize(504, 360));
  QSet<QRgb> colours;
  for (int y = 0; y < picture.height(); y += 4)
    for (int x = 0; x < picture.width(); x += 4) colours.insert(picture.pixel(x, y));
  EXPECT_GT(colours.size(), 50);
}

TEST(Splash, NeitherKeysNorClosingTheWindowEndIt) {
  Splash splash;
  splash.show();
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    QTest::keyClick(&splash, key);
    EXPECT_TRUE(splash.isVisible()) << key;
  }
  EXPECT_FALSE(splash.close());
  EXPECT_TRUE(splash.isVisible());
  splash.finish();
  EXPECT_FALSE(splash.isVisible());
}

}  // namespace
}  // namespace tavu::launcher
