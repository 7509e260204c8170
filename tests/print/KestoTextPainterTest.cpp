#include <gtest/gtest.h>

#include <QPainter>

#include "params/Preferences.h"
#include "print/KestoTextPainter.h"
#include "svg/StrokingTextPainter.h"
#include "svg/TextNode.h"
#include "tests/print/PrintTestSupport.h"

namespace tavu {
namespace {

using test::buildDrawing;

const QByteArray DECORATED_TEXT =
    "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100' viewBox='0 0 200 100'>"
    "<text x='10' y='40' font-size='24' fill='#2040a0' stroke='#a02020' stroke-width='0.8'>"
    "<tspan text-decoration='underline'>under</tspan> "
    "<tspan text-decoration='overline'>over</tspan> "
    "<tspan text-decoration='line-through'>through</tspan></text>"
    "<text x='10' y='80' font-size='30' text-decoration='underline line-through overline'>all</text>"
    "</svg>";

QImage render(const svg::RootGraphicsNode& root) {
  QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  root.paint(painter);
  return image;
}

class KestoTextPainterTest : public testing::Test {
 protected:
  void TearDown() override { KestoTextPainter::setPrintTextAsPattern(false); }
  test::SettingsGuard settings;
};

TEST_F(KestoTextPainterTest, OutsidePatternModeTextPaintsAsTheOrdinaryPainterDoes) {
  const auto ordinary = buildDrawing(DECORATED_TEXT, std::make_shared<svg::StrokingTextPainter>());
  const auto kesto = buildDrawing(DECORATED_TEXT, std::make_shared<KestoTextPainter>());
  const QImage expected = render(*ordinary.root);
  EXPECT_EQ(render(*kesto.root), expected);
  QImage blank(expected.size(), expected.format());
  blank.fill(Qt::white);
  EXPECT_NE(expected, blank) << "the text painted nothing";
}

// A text painter whose text outline is a known rectangle, so that the
// pattern's numbers can be checked exactly.
class BoxOutlinePainter : public KestoTextPainter {
 public:
  explicit BoxOutlinePainter(const QRectF& box) : box_(box) {}
  QPainterPath outline(const svg::TextNode&) const override {
    QPainterPath path;
    path.addRect(box_);
    return path;
  }

 private:
  QRectF box_;
};

struct PatternCase {
  const char* name;
  int pixelSize;
  QTransform transform;  // of the painter, onto the device
  QRectF outline;        // in the text's user space
  std::vector<QRect> bars;  // black, in device pixels
};

class PatternTest : public KestoTextPainterTest, public testing::WithParamInterface<PatternCase> {};

// On gray, so that the white clearing shows: the outline's area is white,
// the bars black, everything else stays gray.
TEST_P(PatternTest, TextBecomesAClearedAreaWithAnLMark) {
  const PatternCase& c = GetParam();
  Preferences::PrinterPixelSize.setValue(int64_t(c.pixelSize));
  const auto drawing = buildDrawing(
      "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100' viewBox='0 0 100 100'>"
      "<text id='t' x='10' y='40' font-size='20'>Map</text></svg>",
      std::make_shared<BoxOutlinePainter>(c.outline));
  QImage image(100, 100, QImage::Format_RGB32);
  const QColor gray(128, 128, 128);
  image.fill(gray);
  KestoTextPainter::setPrintTextAsPattern(true);
  {
    QPainter painter(&image);
    painter.setTransform(c.transform);
    drawing.node("t")->paint(painter);
  }
  const QRectF cleared = c.transform.mapRect(c.outline);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const bool black = std::any_of(c.bars.begin(), c.bars.end(), [&](const QRect& bar) { return bar.contains(x, y); });
      const QPointF centre(x + 0.5, y + 0.5);
      const QColor expected = black ? QColor(Qt::black) : cleared.contains(centre) ? QColor(Qt::white) : gray;
      ASSERT_EQ(image.pixelColor(x, y), expected) << "at " << x << ", " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, PatternTest,
    testing::Values(
        PatternCase{"UnitSteps", 1, {}, {10.7, 20.2, 30.9, 8.5}, {{10, 28, 30, 1}, {10, 20, 1, 8}}},
        PatternCase{"InDeviceSpace", 1, QTransform::fromScale(2, 2), {5.35, 10.1, 15.45, 4.25},
                    {{10, 28, 30, 1}, {10, 20, 1, 8}}},
        PatternCase{"StepsOfThree", 3, {}, {10.7, 20.2, 30.9, 8.5}, {{9, 24, 30, 3}, {9, 18, 3, 6}}},
        PatternCase{"BelowOneStepOnlyClears", 3, {}, {40.2, 50.2, 2.2, 2.4}, {}}),
    [](const testing::TestParamInfo<PatternCase>& info) { return std::string(info.param.name); });

TEST_F(KestoTextPainterTest, TheFlagIsProcessWide) {
  EXPECT_FALSE(KestoTextPainter::isPrintTextAsPattern());
  KestoTextPainter::setPrintTextAsPattern(true);
  std::thread([] { EXPECT_TRUE(KestoTextPainter::isPrintTextAsPattern()); }).join();
}

}  // namespace
}  // namespace tavu
