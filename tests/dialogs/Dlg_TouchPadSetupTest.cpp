// The touch-pad calibration dialog driven by touches and key releases, as
// the user drives it, without showing it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTest>

#include "dialogs/Dlg_TouchPadSetup.h"
#include "tests/speechui/SpeakingFixture.h"

namespace tavu::test {
namespace {

class TouchPadSetup : public SpeakingFixture {
 protected:
  void space() { QTest::keyRelease(&dialog, Qt::Key_Space); }
  Dlg_TouchPadSetup dialog;
};

TEST_F(TouchPadSetup, TwoConfirmedTouchesAreTheCornersAndEachStepIsSpoken) {
  space();
  EXPECT_EQ(dialog.getPointCount(), 0);
  dialog.touch({100, 50});
  dialog.touch({120, 60});
  space();
  dialog.touch({900, 650});
  EXPECT_EQ(dialog.getPointCount(), 1);
  space();
  EXPECT_TRUE(dialog.getResult());
  EXPECT_EQ(dialog.getCorners(), (Dlg_TouchPadSetup::Corners{QPoint(120, 60), QPoint(900, 650)}));
  EXPECT_EQ(said(), (QStringList{"Press SPACE to confirm", "Press SPACE to confirm",
                                 "Touch bottom right corner of the image", "Press SPACE to confirm",
                                 "Calibration finished"}));
}

TEST_F(TouchPadSetup, SpaceAgainConfirmsTheSamePoint) {
  dialog.touch({300, 200});
  space();
  space();
  EXPECT_TRUE(dialog.getResult());
  EXPECT_EQ(dialog.getCorners()[0], dialog.getCorners()[1]);
}

// Escape acts on its release only, and cancels the whole calibration.
TEST_F(TouchPadSetup, EscapeAfterTheFirstCornerCancelsOnItsRelease) {
  dialog.touch({100, 50});
  space();
  said();
  QTest::keyPress(&dialog, Qt::Key_Escape);
  EXPECT_TRUE(said().isEmpty());
  QTest::keyRelease(&dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog.getResult());
  EXPECT_EQ(said(), QStringList{"Calibration canceled"});
}

}  // namespace
}  // namespace tavu::test
