#include <gtest/gtest.h>

#include <QPixmap>
#include <QTest>

#include "util/ButtonBitmap.h"
#include "util/ButtonListener.h"

namespace tavu {
namespace {

QIcon filled(Qt::GlobalColor color) {
  QPixmap pixmap(16, 8);
  pixmap.fill(color);
  return QIcon(pixmap);
}

QColor colourAtCorner(QWidget& widget) { return widget.grab().toImage().pixelColor(0, 0); }

class RecordingListener : public ButtonListener {
 public:
  void onActionEvent(const QVariant& source) override { sources.append(source); }
  QVariantList sources;
};

TEST(ButtonBitmap, ShowsThePictureOfItsStateAndTellsTheListenerOnRelease) {
  RecordingListener listener;
  ButtonBitmap button(filled(Qt::black), filled(Qt::white), "up", &listener, QVariant(7));
  button.show();
  EXPECT_EQ(button.size(), QSize(16, 8));
  EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(colourAtCorner(button), QColor(Qt::white));
  QTest::mousePress(&button, Qt::LeftButton);
  EXPECT_TRUE(button.isPressed());
  EXPECT_EQ(colourAtCorner(button), QColor(Qt::black));
  EXPECT_TRUE(listener.sources.isEmpty());
  QTest::mouseRelease(&button, Qt::LeftButton);
  EXPECT_FALSE(button.isPressed());
  EXPECT_EQ(colourAtCorner(button), QColor(Qt::white));
  EXPECT_EQ(listener.sources, QVariantList{QVariant(7)});
  EXPECT_EQ(button.statusText(), "up");
}

TEST(ButtonBitmap, WithoutListenerOnlyThePictureChanges) {
  ButtonBitmap button(filled(Qt::black), filled(Qt::white), "down");
  button.show();
  QTest::mousePress(&button, Qt::LeftButton);
  EXPECT_EQ(colourAtCorner(button), QColor(Qt::black));
  QTest::mouseRelease(&button, Qt::LeftButton);
  EXPECT_EQ(colourAtCorner(button), QColor(Qt::white));
}

}  // namespace
}  // namespace tavu
