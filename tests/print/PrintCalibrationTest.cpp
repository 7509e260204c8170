#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include "params/Preferences.h"
#include "print/PrintCalibration.h"
#include "tests/print/PrintTestSupport.h"

namespace tavu {
namespace {

using test::DotMap;

struct Mark {
  double x, y, width, height;
  char shade;
};

struct PatternCase {
  const char* name;
  bool initialSetUp;
  QRectF rectangle;  // inches
  std::vector<Mark> marks;  // in the order they are painted
  const char* label;
};

class PrintCalibrationTest : public testing::TestWithParam<PatternCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    test::loadDefaultBrailleFont();
  }
  test::SettingsGuard settings;
  QTemporaryDir folder;
};

TEST_P(PrintCalibrationTest, ThePatternIsPrintedOnTheGrid) {
  const PatternCase& c = GetParam();
  const QString pdf = folder.filePath("pattern.pdf");
  PrintCalibration printer(std::make_shared<test::PdfFileDialog>(pdf));
  printer.setData(c.rectangle, c.initialSetUp);
  std::thread([&] { EXPECT_NO_THROW(printer.print()); }).join();
  EXPECT_EQ(test::pdfInfo(pdf, "Pages"), "1");
  EXPECT_TRUE(test::pdfInfo(pdf, "Page size").startsWith("792 x 612 pts"));
  DotMap expected(220, 170);
  for (const Mark& mark : c.marks) expected.fill(mark.x, mark.y, mark.width, mark.height, mark.shade);
  // Half an inch from the left edge, the baseline 108 points above the bottom.
  expected.braille(36, 612 - 108, QString::fromLatin1(c.label));
  const auto pages = test::rasterise(pdf);
  ASSERT_EQ(pages.size(), 1u);
  const DotMap printed = DotMap::of(pages[0]);
  EXPECT_TRUE(expected == printed) << test::differences(expected, printed).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, PrintCalibrationTest,
    testing::Values(
        // L 144, T 144, R 648, B 504.
        PatternCase{"Calibration",
                    false,
                    {2, 2, 7, 5},
                    {{144, 144, 504, 3.6, '+'},
                     {144, 504, 504, 3.6, '+'},
                     {144, 144, 3.6, 360, '+'},
                     {648, 144, 3.6, 363.6, '+'},
                     {126, 126, 36, 36, '.'},
                     {144, 144, 3.6, 3.6, '#'},
                     {630, 486, 36, 36, '.'},
                     {644.4, 504, 3.6, 3.6, '#'},
                     {651.6, 504, 3.6, 3.6, '#'}},
                    "tavu calibration"},
        // L 108, T 54, R 756, B 594.
        PatternCase{"TouchpadSetUp",
                    true,
                    {1.5, 0.75, 9, 7.5},
                    {{108, 54, 648, 3.6, '+'},
                     {108, 594, 648, 3.6, '+'},
                     {108, 54, 3.6, 540, '+'},
                     {756, 54, 3.6, 543.6, '+'},
                     {90, 576, 36, 36, '.'},
                     {108, 594, 3.6, 3.6, '#'},
                     {738, 36, 36, 36, '.'},
                     {752.4, 54, 3.6, 3.6, '#'},
                     {759.6, 54, 3.6, 3.6, '#'},
                     {90, 36, 36, 36, '.'},
                     {100.8, 54, 3.6, 3.6, '#'},
                     {108, 54, 3.6, 3.6, '#'},
                     {115.2, 54, 3.6, 3.6, '#'}},
                    "touchpad initial setup"}),
    [](const testing::TestParamInfo<PatternCase>& info) { return std::string(info.param.name); });

TEST(PrintCalibration, ThePatternIsASinglePage) {
  PrintCalibration printer(nullptr);
  printer.setData(QRectF(2, 2, 7, 5), false);
  QImage image(220, 170, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  const QPageLayout letter(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF());
  EXPECT_EQ(printer.print(painter, letter, 1), Printable::NO_SUCH_PAGE);
  painter.end();
  EXPECT_EQ(DotMap::of(image), DotMap(220, 170));
}

TEST(PrintCalibration, CancellingTheDialogPrintsNothing) {
  QTemporaryDir folder;
  const QString pdf = folder.filePath("pattern.pdf");
  auto dialog = std::make_shared<test::PdfFileDialog>(pdf, false);
  PrintCalibration printer(dialog);
  printer.setData(QRectF(2, 2, 7, 5), true);
  std::thread([&] { printer.print(); }).join();
  EXPECT_EQ(dialog->shown, 1);
  EXPECT_FALSE(QFile::exists(pdf));
}

}  // namespace
}  // namespace tavu
