#include <gtest/gtest.h>

#include <QPainter>

#include "params/Preferences.h"
#include "print/APrint.h"
#include "print/KestoTextPainter.h"
#include "tests/print/PrintTestSupport.h"
#include "tests/support/CapturedOutput.h"

namespace tavu {
namespace {

using test::DotMap;
using test::ProbeNode;

TEST(APrintRounding, SnapsToTheNearestGridLineAndHalfWayGoesUp) {
  const std::vector<std::pair<double, double>> cases{{1.8, 3.6}, {1.79, 0}, {54, 54}, {-1.8, 0}, {19.8, 21.6}};
  for (const auto& [value, snapped] : cases) EXPECT_DOUBLE_EQ(APrint::roundForPrint(value), snapped) << value;
}

// A landscape letter page painted at one pixel per embosser dot.
QPageLayout letterLandscape() {
  return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF());
}

class APrintTest : public testing::Test {
 protected:
  void TearDown() override { KestoTextPainter::setPrintTextAsPattern(false); }

  void setPage(std::shared_ptr<const svg::GraphicsNode> root, const std::vector<int>& code = {0, 7, 19},
               bool printFrame = true) {
    printer.setData(std::move(root), QRectF(0, 0, 200, 155), QRectF(0.75, 0.5, 10, 7.75), code, 20, 17, "map.svg",
                    printFrame);
  }
  // Paints a page at one pixel per dot; the answer of print and the page.
  std::pair<int, DotMap> paint(int pageIndex) {
    QImage image(220, 170, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(20.0 / 72, 20.0 / 72);
    const int answer = printer.print(painter, letterLandscape(), pageIndex);
    painter.end();
    return {answer, DotMap::of(image)};
  }

  test::SettingsGuard settings;
  APrint printer{nullptr};
};

struct PageCase {
  bool twoInOne;
  bool drawing;
  int pageIndex;
  int answer;
};

class APrintPagesTest : public APrintTest, public testing::WithParamInterface<PageCase> {};

TEST_P(APrintPagesTest, TwoInOneModeHasTwoPagesAndNoDrawingNone) {
  const PageCase& c = GetParam();
  Preferences::TwoInOneMode.setValue(c.twoInOne);
  setPage(c.drawing ? std::make_shared<ProbeNode>() : nullptr);
  const auto [answer, page] = paint(c.pageIndex);
  EXPECT_EQ(answer, c.answer);
  if (answer == Printable::NO_SUCH_PAGE) {
    EXPECT_EQ(page, DotMap(220, 170)) << "painted a page that does not exist";
  }
}

INSTANTIATE_TEST_SUITE_P(Pages, APrintPagesTest,
                         testing::Values(PageCase{false, true, 0, Printable::PAGE_EXISTS},
                                         PageCase{false, true, 1, Printable::NO_SUCH_PAGE},
                                         PageCase{true, true, 1, Printable::PAGE_EXISTS},
                                         PageCase{true, true, 2, Printable::NO_SUCH_PAGE},
                                         PageCase{false, false, 0, Printable::NO_SUCH_PAGE}));

TEST_F(APrintTest, TextIsAPatternWhileTheFirstPagesDrawingPaintsOnly) {
  Preferences::TwoInOneMode.setValue(true);
  Preferences::PrinterTextAsPattern.setValue(true);
  std::vector<bool> seen;
  setPage(std::make_shared<ProbeNode>([&] { seen.push_back(KestoTextPainter::isPrintTextAsPattern()); }));
  paint(0);
  EXPECT_FALSE(KestoTextPainter::isPrintTextAsPattern());
  paint(1);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  EXPECT_FALSE(KestoTextPainter::isPrintTextAsPattern());
}

TEST_F(APrintTest, AFailingDrawingIsReportedAndThePageStillGetsItsMarks) {
  Preferences::PrinterTextAsPattern.setValue(true);
  setPage(std::make_shared<ProbeNode>([] { throw std::runtime_error("broken drawing"); }));
  test::CapturedOutput output;
  const auto [answer, page] = paint(0);
  EXPECT_EQ(answer, Printable::PAGE_EXISTS);
  EXPECT_TRUE(output.text().contains("std::runtime_error: broken drawing")) << output.text().toStdString();
  EXPECT_FALSE(output.text().contains("after root.paint()"));
  EXPECT_FALSE(KestoTextPainter::isPrintTextAsPattern());
  EXPECT_EQ(page.at(15, 10), '#') << "no top-left frame mark";
  EXPECT_EQ(page.at(215, 165), '#') << "no bottom-right frame mark";
}

// Settings read from the settings file are single-precision numbers; the
// strip's middle line lies half-way between two grid lines, where their
// noise must not move it.
TEST_F(APrintTest, TheStripsMiddleLineKeepsItsPlaceWithSettingsReadFromTheFile) {
  Preferences::BarcodeY.setValue(QStringLiteral("0.1"));
  Preferences::BarcodeHeight.setValue(QStringLiteral("0.35"));
  ASSERT_NE(Preferences::BarcodeY.getFloatValue(), 0.1) << "no longer held in single precision";
  setPage(std::make_shared<ProbeNode>(), {0});
  const DotMap page = paint(0).second;
  EXPECT_EQ(page.at(20, 6), '#') << "slot 0's dot is not at (72, 21.6)";
  EXPECT_EQ(page.at(20, 5), '.');
}

TEST_F(APrintTest, AnEmptyCodeGivesTheStripWithoutDots) {
  setPage(std::make_shared<ProbeNode>(), {});
  const DotMap page = paint(0).second;
  for (int column = 0; column < page.width(); ++column) EXPECT_NE(page.at(column, 6), '#') << column;
  EXPECT_EQ(page.at(15, 6), '+') << "no tick 0";
  EXPECT_EQ(page.at(215, 6), '+') << "no tick 20";
}

TEST_F(APrintTest, AnEmptyViewPortPrintsNoDrawingButTheMarks) {
  bool painted = false;
  printer.setData(std::make_shared<ProbeNode>([&] { painted = true; }), QRectF(0, 0, 0, 155),
                  QRectF(0.75, 0.5, 10, 7.75), {0}, 20, 17, "map.svg", true);
  const auto [answer, page] = paint(0);
  EXPECT_EQ(answer, Printable::PAGE_EXISTS);
  EXPECT_FALSE(painted);
  EXPECT_EQ(page.at(15, 10), '#');
}

TEST_F(APrintTest, SetDataTracesTheViewAndEachSlot) {
  test::CapturedOutput output;
  setPage(std::make_shared<ProbeNode>(), {4, 11, 2});
  EXPECT_EQ(output.text(),
            "APrinter.setData()\n"
            "viewPort: [x=0,y=0,w=200,h=155] printPort:[x=0.75,y=0.5,w=10,h=7.75] index: 17\n"
            "barcode: 4\nbarcode: 11\nbarcode: 2\n");
}

}  // namespace
}  // namespace tavu
