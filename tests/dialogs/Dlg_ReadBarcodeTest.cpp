// The barcode reader driven by touches and key releases, without showing
// it: touches placed in slots by their screen x, confirmations, refusals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTest>

#include "dialogs/Dlg_ReadBarcode.h"
#include "tests/speechui/SpeakingFixture.h"

namespace tavu::test {
namespace {

// The strip from screen x 100 to 1100, 20 slots of 50 pixels.
const QRectF STRIP(100, 10, 1000, 30);

class ReadBarcode : public SpeakingFixture {
 protected:
  void space() { QTest::keyRelease(&reader, Qt::Key_Space); }
  Dlg_ReadBarcode reader{STRIP, 20, 3};
};

TEST_F(ReadBarcode, ATouchLandsInTheSlotOfItsScreenX) {
  // x, slot; -1 for an ignored touch.
  const std::vector<std::pair<int, int>> cases = {{100, 0}, {149, 0}, {150, 1}, {1099, 19},
                                                  {60, 0},  {1100, -1}, {40, -1}};
  for (const auto& [x, slot] : cases) {
    Dlg_ReadBarcode fresh(STRIP, 20, 3);
    fresh.touch({x, 500});
    EXPECT_EQ(fresh.getCandidate(), slot) << x;
  }
}

TEST_F(ReadBarcode, ThreeConfirmedSlotsAreTheCodeAndEachStepIsSpoken) {
  space();
  reader.touch({100 + 12 * 50, 0});
  space();
  space();
  reader.touch({100 + 12 * 50 + 10, 0});
  EXPECT_EQ(reader.getCandidate(), -1);
  reader.touch({100 + 3 * 50, 0});
  space();
  reader.touch({100 + 7 * 50, 0});
  space();
  EXPECT_TRUE(reader.getResult());
  EXPECT_EQ(reader.getCode(), (std::vector<int>{12, 3, 7}));
  EXPECT_EQ(said(), (QStringList{"Press SPACE to confirm", "Touch second barcode point.", "Press SPACE to confirm",
                                 "Touch third barcode point.", "Press SPACE to confirm", "Barcode reading finished."}));
}

TEST_F(ReadBarcode, EscapeCancelsOnItsRelease) {
  reader.touch({120, 0});
  space();
  said();
  QTest::keyPress(&reader, Qt::Key_Escape);
  EXPECT_TRUE(said().isEmpty());
  QTest::keyRelease(&reader, Qt::Key_Escape);
  EXPECT_FALSE(reader.getResult());
  EXPECT_EQ(said(), QStringList{"Barcode reading canceled."});
}

TEST_F(ReadBarcode, MorePointsThanPromptsAreRefused) {
  EXPECT_EQ(Dlg_ReadBarcode::getBarcode(STRIP, 20, Dlg_ReadBarcode::MAX_COUNT + 1), std::nullopt);
}

}  // namespace
}  // namespace tavu::test
