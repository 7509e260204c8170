// Text set in faces of the rendering corpus whose OpenType features the
// layout puts in: vertical alternates and small capitals. Skipped where the
// corpus is not beside the source tree, except on CI.
#include "svg/FontCache.h"
#include "svg/TextNode.h"
#include "tests/svg/SvgTestSupport.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QRawFont>
#include <gtest/gtest.h>

namespace tavu::svg::test {
namespace {

// A face of the corpus, known to the font database while it lives.
class CorpusFace {
public:
  explicit CorpusFace(const QString& file) : path_(QStringLiteral(SVG_CORPUS_DIR "/fonts/") + file) {
    if (QFileInfo::exists(path_)) id_ = QFontDatabase::addApplicationFont(path_);
  }
  ~CorpusFace() {
    if (id_ >= 0) QFontDatabase::removeApplicationFont(id_);
  }
  CorpusFace(const CorpusFace&) = delete;
  CorpusFace& operator=(const CorpusFace&) = delete;
  bool loaded() const { return id_ >= 0; }
  std::string path() const { return path_.toStdString(); }

private:
  QString path_;
  int id_ = -1;
};

#define REQUIRE_FACE(face)                                                          \
  if (!(face).loaded()) {                                                           \
    if (!qEnvironmentVariableIsEmpty("CI")) FAIL() << "no face at " << (face).path(); \
    GTEST_SKIP() << "no face at " << (face).path();                                 \
  }

std::vector<QRectF> glyphBoxes(const Built& built, const QString& id) {
  std::vector<QRectF> boxes;
  for (const TextRun& run : dynamic_cast<const TextNode*>(built.node(id))->textRuns())
    boxes.push_back(run.layout().outline().boundingRect());
  return boxes;
}

// Small capitals are the face's own: taller than capitals scaled to the
// x-height would be, each letter advancing by its own width.
TEST(FaceFeaturesTest, SmallCapitalsAreTheFacesOwnGlyphs) {
  const CorpusFace face(QStringLiteral("NotoSans-Regular.ttf"));
  REQUIRE_FACE(face);
  const auto built = build(svgDocument(
      "<text id='small' x='0' y='80' font-family='Noto Sans' font-size='100' font-variant='small-caps'>x</text>"
      "<text id='capital' x='0' y='80' font-family='Noto Sans' font-size='100'>X</text>"
      "<text id='pair' x='0' y='80' font-family='Noto Sans' font-size='100' font-variant='small-caps'>"
      "x<tspan fill='red'>x</tspan></text>"));
  const QRectF small = glyphBoxes(built, "small").front(), capital = glyphBoxes(built, "capital").front();
  EXPECT_NEAR(small.height() / capital.height(), 0.79, 0.02);
  QRawFont raw = QRawFont::fromFont(QFont(QStringLiteral("Noto Sans")));
  raw.setPixelSize(100);
  const QList<quint32> letters = raw.glyphIndexesForString(QStringLiteral("x"));
  ASSERT_EQ(letters.size(), 1);
  const quint32 smallCapital = FontCache::substitutions(raw, "smcp").value(letters.front());
  ASSERT_NE(smallCapital, 0u);
  const double advance = raw.advancesForGlyphIndexes({smallCapital}).front().x();
  EXPECT_NE(advance, raw.advancesForGlyphIndexes(letters).front().x());
  const auto pair = glyphBoxes(built, "pair");
  ASSERT_EQ(pair.size(), 2u);
  EXPECT_NEAR(pair[1].left() - pair[0].left(), advance, 0.01);
}

// Punctuation standing upright in a vertical line takes its vertical form:
// the ideographic comma sits in the upper right of its cell, not the lower left.
TEST(FaceFeaturesTest, UprightPunctuationTakesItsVerticalForm) {
  const CorpusFace face(QStringLiteral("MPLUS1p-Regular.ttf"));
  REQUIRE_FACE(face);
  const auto built = build(svgDocument(
      "<text id='t' x='50' y='0' font-family='Mplus 1p' font-size='40' writing-mode='tb'>&#x3001;</text>"));
  const QRectF comma = glyphBoxes(built, "t").front();
  EXPECT_GT(comma.center().x(), 50);
  EXPECT_LT(comma.center().y(), 20);
}

}  // namespace
}  // namespace tavu::svg::test
