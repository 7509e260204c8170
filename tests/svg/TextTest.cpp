#include "svg/DocumentLoader.h"
#include "svg/GraphicsTreeBuilder.h"
#include "svg/StrokingTextPainter.h"
#include "svg/TextNode.h"
#include "tests/svg/SvgTestSupport.h"

#include <gtest/gtest.h>

namespace tavu::svg::test {
namespace {

const TextNode* textNode(const Built& built, const QString& id) {
  return dynamic_cast<const TextNode*>(built.node(id));
}

QStringList runTexts(const TextNode& node) {
  QStringList texts;
  for (const TextRun& run : node.textRuns()) texts.append(run.characters().text());
  return texts;
}

TEST(TextTest, RunsSplitAtTspansAndPositionChanges) {
  const auto built = build(svgDocument(
      "<text id='t' x='10' y='50' font-size='10'>Hello <tspan>World</tspan> again"
      "<tspan x='10' y='80'>Next</tspan><tspan dx='5'>Shifted</tspan></text>"));
  const TextNode* node = textNode(built, "t");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(runTexts(*node), QStringList({"Hello ", "World", " again", "Next", "Shifted"}));
  // Begin and end indexes count the node's characters.
  const auto& runs = node->textRuns();
  EXPECT_EQ(runs[0].characters().beginIndex(), 0);
  EXPECT_EQ(runs[1].characters().beginIndex(), 6);
  EXPECT_EQ(runs[1].characters().endIndex(), 11);
  EXPECT_EQ(runs[4].characters().endIndex(), node->attributedText().text.size());
  // Runs follow one another; the absolute position starts a new line.
  EXPECT_GT(runs[1].layout().bounds()->left(), runs[0].layout().bounds()->left());
  EXPECT_NEAR(runs[3].layout().bounds()->left(), 10, 1);
  EXPECT_GT(runs[3].layout().bounds()->top(), runs[0].layout().bounds()->bottom());
}

TEST(TextTest, PerCharacterPositionsGiveOneRunEach) {
  const auto built = build(svgDocument("<text id='t' x='10 20 30' y='50'>abcd</text>"));
  EXPECT_EQ(runTexts(*textNode(built, "t")), QStringList({"a", "b", "cd"}));
}

TEST(TextTest, CollapsesWhiteSpaceUnlessPreserved) {
  const auto built = build(svgDocument("<text id='t' y='20'>\n  two   words \n</text>"
                                       "<text id='p' y='40' xml:space='preserve'> a  b</text>"
                                       "<text id='between' y='60'>\n <tspan>one</tspan>\n <tspan>two</tspan>\n</text>"));
  EXPECT_EQ(textNode(built, "t")->attributedText().text, "two words");
  EXPECT_EQ(textNode(built, "p")->attributedText().text, " a  b");
  // White space alone between two tspans is a blank of the text.
  EXPECT_EQ(textNode(built, "between")->attributedText().text, "one two");
  const DomElement between = built.context->elementById(QStringLiteral("between"));
  EXPECT_TRUE(between.firstChild().isText()) << "the DOM keeps text of white space only";
}

TEST(TextTest, CharacterHitTestsFindTheCharacterUnderThePoint) {
  const auto built = build(svgDocument("<text id='t' x='10' y='50' font-size='20'>WWWW</text>"));
  const TextNode* node = textNode(built, "t");
  const TextRunLayout& layout = node->textRuns().front().layout();
  const QRectF box = *layout.bounds();
  ASSERT_GT(box.width(), 20);
  const float y = float(box.center().y());
  EXPECT_EQ(layout.hitTestChar(float(box.left() + 1), y), 0);
  EXPECT_EQ(layout.hitTestChar(float(box.right() - 1), y), 3);
  EXPECT_EQ(layout.hitTestChar(float(box.left() + box.width() * 0.375), y), 1);
  EXPECT_FALSE(layout.hitTestChar(float(box.right() + 2), y));
  EXPECT_FALSE(layout.hitTestChar(float(box.left() + 1), float(box.top() - 2)));
  EXPECT_TRUE(node->contains(box.center()));
  EXPECT_FALSE(node->contains(QPointF(box.right() + 2, box.center().y())));
}

// Gradients, patterns, clips and masks in objectBoundingBox units measure
// a text by its advances along the line (leading spaces too) and by its
// ink across it, not by the font's ascent and descent.
TEST(TextTest, TheObjectBoxSpansTheAdvancesAlongTheLineAndTheInkAcross) {
  const struct {
    const char* text;
    bool vertical;
  } cases[] = {
      {"<text id='t' x='20' y='50' font-size='20' xml:space='preserve'>  xo</text>", false},
      {"<text id='t' x='20' y='50' font-size='20'>xo <tspan fill='red'>xo</tspan></text>", false},
      {"<text id='t' x='50' y='10' font-size='20' writing-mode='tb' xml:space='preserve'>  xo</text>", true},
  };
  for (const auto& c : cases) {
    const auto built = build(svgDocument(c.text));
    const TextNode& node = *textNode(built, "t");
    QRectF cells;
    for (const QRectF& cell : node.characterCells(0, 4)) cells = cells.united(cell);
    const QRectF ink = node.outline().boundingRect();
    const QRectF box = *node.geometryBounds();
    EXPECT_NEAR(c.vertical ? box.top() : box.left(), c.vertical ? cells.top() : cells.left(), 0.01) << c.text;
    EXPECT_NEAR(c.vertical ? box.left() : box.top(), c.vertical ? ink.left() : ink.top(), 0.01) << c.text;
    EXPECT_NEAR(c.vertical ? box.right() : box.bottom(), c.vertical ? ink.right() : ink.bottom(), 0.01) << c.text;
    EXPECT_LT(box.height() * box.width(), cells.height() * cells.width()) << c.text;
  }
}

TEST(TextTest, AnObjectBoxOfSpacesAloneIsTheirCells) {
  const auto built = build(svgDocument("<text id='t' x='20' y='50' xml:space='preserve'>   </text>"));
  const TextNode& node = *textNode(built, "t");
  QRectF cells;
  for (const QRectF& cell : node.characterCells(0, 3)) cells = cells.united(cell);
  EXPECT_EQ(*node.geometryBounds(), cells);
}

TEST(TextTest, TextAnchorMovesTheChunk) {
  const auto built = build(svgDocument("<text id='s' x='50' y='20'>Text</text>"
                                       "<text id='m' x='50' y='40' text-anchor='middle'>Text</text>"
                                       "<text id='e' x='50' y='60' text-anchor='end'>Text</text>"));
  const QRectF start = *textNode(built, "s")->geometryBounds();
  EXPECT_NEAR(start.left(), 50, 0.5);
  EXPECT_NEAR(textNode(built, "m")->geometryBounds()->center().x(), 50, 0.5);
  EXPECT_NEAR(textNode(built, "e")->geometryBounds()->right(), 50, 0.5);
}

// Records the order in which the painter draws the parts of a text.
class RecordingTextPainter : public StrokingTextPainter {
public:
  mutable QStringList steps;
  void paintTextRuns(const std::vector<TextRun>& runs, QPainter& painter) const override {
    steps.append(QStringLiteral("text"));
    StrokingTextPainter::paintTextRuns(runs, painter);
  }
  void paintDecorations(const std::vector<TextRun>& runs, QPainter& painter, TextDecoration kind) const override {
    static const char* names[] = {"underline", "overline", "line-through"};
    steps.append(QString::fromLatin1(names[int(kind)]));
    StrokingTextPainter::paintDecorations(runs, painter, kind);
  }
};

TEST(TextTest, TheContextsTextPainterLaysOutAndPaintsInDecorationOrder) {
  const auto loaded = DocumentLoader::parse(
      svgDocument("<text id='t' y='50' text-decoration='underline line-through overline'>Hi</text>"), QUrl());
  ASSERT_TRUE(loaded.ok());
  BridgeContext context(loaded.document, loaded.url, nullptr);
  auto painter = std::make_shared<RecordingTextPainter>();
  context.setTextPainter(painter);
  GraphicsTreeBuilder builder(context);
  const auto tree = builder.build();
  const auto* node = dynamic_cast<const TextNode*>(context.graphicsNode(context.elementById("t")));
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(&node->textPainter(), painter.get());
  const QImage image = render(*tree, QSize(100, 100));
  EXPECT_EQ(painter->steps, QStringList({"underline", "overline", "text", "line-through"}));
  const auto& layout = node->textRuns().front().layout();
  for (auto kind : {TextDecoration::Underline, TextDecoration::Overline, TextDecoration::LineThrough})
    EXPECT_TRUE(layout.decoration(kind));
  // The outline is what a painter replacing the glyphs would clear.
  EXPECT_FALSE(node->outline().isEmpty());
}

TEST(TextTest, DecorationIsAListOfKeywords) {
  struct Case {
    const char* value;
    bool underline, overline, lineThrough;
  } cases[] = {
      {"underline", true, false, false},
      {" overline\tline-through ", false, true, true},
      {"blink underline", true, false, false},
      {"none", false, false, false},
      {"underlineoverline", false, false, false},
      {"underline, overline", false, false, false},
      {"underline wavy", false, false, false},
  };
  for (const Case& c : cases) {
    const auto built =
        build(svgDocument("<text id='t' y='50' text-decoration='" + QByteArray(c.value) + "'>Hi</text>"));
    const auto& layout = textNode(built, "t")->textRuns().front().layout();
    EXPECT_EQ(bool(layout.decoration(TextDecoration::Underline)), c.underline) << c.value;
    EXPECT_EQ(bool(layout.decoration(TextDecoration::Overline)), c.overline) << c.value;
    EXPECT_EQ(bool(layout.decoration(TextDecoration::LineThrough)), c.lineThrough) << c.value;
  }
}

// The line lies and is as thick as the declaring element's font says, over
// the characters of the elements inside it.
TEST(TextTest, DecorationFollowsTheFontOfItsElement) {
  const auto built = build(svgDocument(
      "<text id='big' y='50'><tspan font-size='100' text-decoration='underline'>"
      "<tspan font-size='10'>Text</tspan></tspan></text>"
      "<text id='small' y='50'><tspan font-size='10' text-decoration='underline'>Text</tspan></text>"));
  const QRectF big =
      textNode(built, "big")->textRuns().front().layout().decoration(TextDecoration::Underline)->boundingRect();
  const QRectF small =
      textNode(built, "small")->textRuns().front().layout().decoration(TextDecoration::Underline)->boundingRect();
  EXPECT_NEAR(big.height(), small.height() * 10, small.height() * 0.01);
  EXPECT_NEAR(big.center().y() - 50, (small.center().y() - 50) * 10, 0.1);
  EXPECT_NEAR(big.width(), small.width(), 0.01);
}

// On a path the baseline is the path: a shift moves the glyphs across it.
TEST(TextTest, BaselineShiftOnAPathIsAcrossThePath) {
  const auto built = build(svgDocument(
      "<path id='right' d='M 10 50 L 190 50'/><path id='left' d='M 190 50 L 10 50'/>"
      "<text id='r' font-size='10'><textPath href='#right' baseline-shift='20'>x</textPath></text>"
      "<text id='l' font-size='10'><textPath href='#left' baseline-shift='20'>x</textPath></text>"));
  // Going right the shift is up; going left the text is upside down and the shift down.
  EXPECT_LT(textNode(built, "r")->geometryBounds()->bottom(), 35);
  EXPECT_GT(textNode(built, "l")->geometryBounds()->top(), 65);
}

TEST(TextTest, DecorationTurnsWithItsGlyphs) {
  const auto built =
      build(svgDocument("<text id='t' x='10' y='50' rotate='90' text-decoration='underline'>x</text>"));
  const QRectF line =
      textNode(built, "t")->textRuns().front().layout().decoration(TextDecoration::Underline)->boundingRect();
  EXPECT_GT(line.height(), line.width() * 3);
}

// On a curve a character stands at the curve's parameter in proportion to
// the distance of its middle; with its baseline shifted, its letters
// spaced, or on a textPath with a path or a side of its own, at the distance
// itself.
// The curve goes along y = 50 at x = 200 t^3 (or reversed); the
// character's middle is 100 along it.
TEST(TextTest, CharactersOnACurveStandAtItsParameter) {
  const char* curve = "M 0 50 C 0 50 0 50 200 50";
  const struct {
    const char* path;
    const char* attributes;
    double centre;
  } cases[] = {
      {curve, "href='#p'", 25},
      {curve, "href='#p' baseline-shift='3'", 100},
      {"M 0 50 L 200 50", "href='#p'", 100},
      {curve, "href='#p' letter-spacing='4'", 100},
      {curve, "path='M 0 50 C 0 50 0 50 200 50'", 100},
      {"M 200 50 C 0 50 0 50 0 50", "href='#p' side='right'", 100},
  };
  for (const auto& c : cases) {
    const auto built = build(svgDocument("<path id='p' d='" + QByteArray(c.path) +
                                         "'/><text id='t' font-size='10' text-anchor='middle'>"
                                         "<textPath startOffset='100' " +
                                         QByteArray(c.attributes) + ">x</textPath></text>"));
    EXPECT_NEAR(textNode(built, "t")->geometryBounds()->center().x(), c.centre, 0.5)
        << c.path << " " << c.attributes;
  }
}

// The text element's x is a distance along the path; a textPath has no x
// of its own.
TEST(TextTest, AnXOfTheTextIsADistanceAlongThePath) {
  const auto built = build(svgDocument(
      "<path id='p' d='M 10 50 L 190 50'/>"
      "<text id='along' x='50' font-size='10'><textPath href='#p'>x</textPath></text>"
      "<text id='own' font-size='10'><textPath href='#p' x='100'>x</textPath></text>"));
  EXPECT_NEAR(textNode(built, "along")->geometryBounds()->left(), 60, 0.5);
  EXPECT_NEAR(textNode(built, "own")->geometryBounds()->left(), 10, 0.5);
}

// A textLength of a textPath spreads, or stretches, its characters along
// the path.
TEST(TextTest, TextLengthOnAPathFitsItsCharacters) {
  for (const char* adjust : {"spacing", "spacingAndGlyphs"}) {
    const auto built = build(svgDocument("<path id='p' d='M 10 50 L 190 50'/><text id='t' font-size='10'>"
                                         "<textPath href='#p' textLength='100' lengthAdjust='" +
                                         QByteArray(adjust) + "'>abc</textPath></text>"));
    const QRectF box = *textNode(built, "t")->geometryBounds();
    EXPECT_NEAR(box.left(), 10, 0.5) << adjust;
    EXPECT_NEAR(box.right(), 110, 0.5) << adjust;
  }
}

TEST(TextTest, TextAfterAPathGoesOnWhereThePathsTextEnds) {
  const auto built = build(svgDocument(
      "<path id='down' d='M 100 20 L 100 180'/>"
      "<text id='t' font-size='10'><textPath href='#down'>xx</textPath><tspan>c</tspan></text>"));
  const auto& runs = textNode(built, "t")->textRuns();
  const QRectF onPath = *runs.front().layout().bounds();
  const QRectF after = *runs.back().layout().bounds();
  EXPECT_NEAR(after.left(), 100, 0.5);
  EXPECT_GT(after.bottom(), onPath.bottom());
}

// A textPath without a usable path draws nothing, and the text around it
// stays one chunk; a blank right after the textPath's characters is kept.
TEST(TextTest, ATextPathWithoutAPathLeavesItsChunkWhole) {
  const struct {
    const char* content;
    const char* same;
  } cases[] = {
      {"Some <textPath>long</textPath>text", "Some text"},
      {"Some <textPath> long </textPath> text", "Some&#160; text"},
  };
  for (const auto& c : cases) {
    const auto built = build(svgDocument("<text id='with' x='100' y='50' text-anchor='middle'>" +
                                         QByteArray(c.content) +
                                         "</text><text id='without' x='100' y='90' text-anchor='middle'>" +
                                         QByteArray(c.same) + "</text>"));
    const QRectF with = *textNode(built, "with")->geometryBounds();
    const QRectF without = *textNode(built, "without")->geometryBounds();
    EXPECT_NEAR(with.left(), without.left(), 0.5) << c.content;
    EXPECT_NEAR(with.right(), without.right(), 0.5) << c.content;
  }
}

// A path in error gives way to the referenced one, a bare name names an
// element of the document; on the right side the
// text runs along the path reversed, upside down on a path going right.
TEST(TextTest, ATextPathTakesItsPathFromItsOwnDataOrItsReference) {
  const struct {
    const char* attributes;
    double left, right;
    bool below;
  } cases[] = {
      {"href='#p'", 10, 40, false},
      {"path='q' href='#p'", 10, 40, false},
      {"href='p'", 10, 40, false},
      {"path='M 10 80 L 190 80' href='#p'", 10, 40, true},
      {"href='#p' side='right'", 160, 190, true},
  };
  for (const auto& c : cases) {
    const auto built = build(svgDocument("<path id='p' d='M 10 50 L 190 50'/><text id='t' font-size='10'>"
                                         "<textPath " + QByteArray(c.attributes) + ">text</textPath></text>"));
    const QRectF box = *textNode(built, "t")->geometryBounds();
    EXPECT_GT(box.left(), c.left - 0.5) << c.attributes;
    EXPECT_LT(box.right(), c.right + 0.5) << c.attributes;
    EXPECT_EQ(box.center().y() > 50, c.below) << c.attributes;
  }
}

// On a vertical line along a path an upright character stands across the
// path, centred on it; a sideways one sits on it as on a horizontal line.
TEST(TextTest, UprightCharactersOfAVerticalLineOnAPathStandCentredOnIt) {
  const struct {
    const char* character;
    bool centred;
  } cases[] = {{"&#x65E5;", true}, {"x", false}};
  for (const auto& c : cases) {
    const auto built = build(svgDocument("<path id='p' d='M 10 50 L 190 50'/>"
                                         "<text id='t' font-size='20' writing-mode='tb'><textPath href='#p'>" +
                                         QByteArray(c.character) + "</textPath></text>"));
    const QRectF box = *textNode(built, "t")->geometryBounds();
    EXPECT_EQ(std::abs(box.center().y() - 50) < 1, c.centred) << c.character << " " << box.center().y();
    EXPECT_LT(box.bottom(), c.centred ? 62 : 51) << c.character;
  }
}

// Letter spacing follows a character on a path: the character stands
// where the middle of its own advance falls, here before the corner.
TEST(TextTest, LetterSpacingOnAPathIsNotPartOfTheCharacter) {
  const auto built = build(svgDocument("<path id='p' d='M 10 50 L 16 50 L 16 150'/>"
                                       "<text id='t' font-size='10' letter-spacing='40'>"
                                       "<textPath href='#p'>x</textPath></text>"));
  const QRectF box = *textNode(built, "t")->geometryBounds();
  EXPECT_NEAR(box.left(), 10, 0.5);
  EXPECT_LT(box.bottom(), 50.5);
}

const QByteArray ARABIC = "&#x645;&#x631;&#x62D;&#x628;&#x627;";  // a word written right to left

// Neutral characters that go in the base direction after right-to-left
// letters are shaped on their own, not in the letters' script; between
// letters of one direction they stay with them.
TEST(TextTest, NeutralsInTheBaseDirectionAfterRightToLeftLettersAreShapedOnTheirOwn) {
  const QString word = QString::fromUtf8("\u0645\u0631\u062D\u0628\u0627");  // ARABIC
  const struct {
    QByteArray text;
    QStringList runs;
  } cases[] = {
      {"ab " + ARABIC + ".", {"ab " + word, "."}},
      {"ab " + ARABIC + ". cd", {"ab " + word, ". cd"}},
      {ARABIC + ". " + ARABIC, {word + ". " + word}},
      {"ab. cd", {"ab. cd"}},
  };
  for (const auto& c : cases) {
    const auto built = build(svgDocument("<text id='t' x='10' y='50' font-size='20'>" + c.text + "</text>"));
    EXPECT_EQ(runTexts(*textNode(built, "t")), c.runs) << c.text.constData();
  }
}

TEST(TextTest, RightToLeftTextStartsAtItsX) {
  const auto built = build(svgDocument("<text id='t' x='40' y='50' font-size='20'>" + ARABIC + "</text>"));
  const QRectF box = *textNode(built, "t")->geometryBounds();
  EXPECT_NEAR(box.left(), 40, 0.5);
  EXPECT_GT(box.width(), 10);
}

// Text of a right-to-left direction starts at its x and runs left; a text
// of both directions keeps the base direction of its element, and starts at
// its x whatever direction its first characters have.
TEST(TextTest, TheBaseDirectionOrdersAndAnchorsTheText) {
  const auto built = build(svgDocument(
      "<text id='rtl' x='100' y='20' font-size='10' direction='rtl'>abc</text>"
      "<text id='mixed' x='20' y='40' font-size='10'>" + ARABIC + " abc " + ARABIC + ".</text>"
      "<text id='override' x='10' y='60' font-size='10' direction='rtl' unicode-bidi='bidi-override'>ab</text>"
      "<text id='plain' x='10' y='80' font-size='10' direction='rtl'>ab</text>"));
  EXPECT_NEAR(textNode(built, "rtl")->geometryBounds()->right(), 100, 0.5);
  EXPECT_NEAR(textNode(built, "mixed")->geometryBounds()->left(), 20, 0.5);
  // Left to right, the Latin word stands right of the first Arabic one.
  const QList<QRectF> mixed = textNode(built, "mixed")->characterCells(0, 12);
  EXPECT_GT(mixed[7].left(), mixed[0].right());
  const QList<QRectF> overridden = textNode(built, "override")->characterCells(0, 2);
  EXPECT_GT(overridden[0].left(), overridden[1].left()) << "the a stands right of the b";
  const QList<QRectF> plain = textNode(built, "plain")->characterCells(0, 2);
  EXPECT_LT(plain[0].left(), plain[1].left());
}

// Letters of a cursive script join, so spacing leaves them together.
TEST(TextTest, LetterSpacingLeavesCursiveScriptsJoined) {
  auto width = [](const QByteArray& text, const QByteArray& spacing) {
    const auto built = build(svgDocument("<text id='t' y='50' font-size='20' letter-spacing='" + spacing + "'>" +
                                         text + "</text>"));
    return textNode(built, "t")->geometryBounds()->width();
  };
  EXPECT_NEAR(width(ARABIC, "10"), width(ARABIC, "0"), 0.01);
  EXPECT_GT(width("hello", "10"), width("hello", "0") + 40);
  // In text of both, the other letters are still spaced.
  EXPECT_GT(width("hello " + ARABIC, "10"), width("hello " + ARABIC, "0") + 50);
}

// No letter spacing ends a line: an end-anchored text ends at its x. A
// kerning length follows the last letter too: the text ends that far before.
TEST(TextTest, LetterSpacingAfterTheLastLetterIsNotAnchored) {
  const struct {
    const char* spacing;
    double rightEdgeMoves;
  } cases[] = {{"letter-spacing='10'", 0}, {"kerning='10'", -10}};
  for (const auto& c : cases) {
    const auto built = build(svgDocument(
        QByteArray("<text id='spaced' x='100' y='50' font-size='20' text-anchor='end' ") + c.spacing + ">Tx</text>"
        "<text id='plain' x='100' y='80' font-size='20' text-anchor='end'>Tx</text>"));
    const QRectF spaced = textNode(built, "spaced")->textRuns().front().layout().outline().boundingRect();
    const QRectF plain = textNode(built, "plain")->textRuns().front().layout().outline().boundingRect();
    EXPECT_NEAR(spaced.right(), plain.right() + c.rightEdgeMoves, 0.01) << c.spacing;
    EXPECT_NEAR(spaced.width(), plain.width() + 10, 0.01) << c.spacing;
  }
}

// The pen moves by the glyphs' advances: ink reaching past the last one
// (an oblique f, a final Arabic letter) does not move an end-anchored text.
TEST(TextTest, InkPastTheLastAdvanceIsNotAnchored) {
  for (const QByteArray& text : {QByteArray("ff"), ARABIC}) {
    const auto built = build(svgDocument("<text id='t' x='100' y='50' font-size='40' font-style='italic' "
                                         "text-anchor='end'>" + text + "</text>"));
    double right = 0;
    for (const QRectF& cell : textNode(built, "t")->characterCells(0, 2)) right = std::max(right, cell.right());
    EXPECT_NEAR(right, 100, 0.01) << text.constData();
  }
}

TEST(TextTest, PaintedBoundsHoldTheMitresOfTheStroke) {
  // The sharp corners of a K mitred to a limit of 10 reach far out of the glyph.
  const auto built = build(svgDocument("<text id='t' x='20' y='70' font-size='60' font-family='DejaVu Sans' "
                                       "fill='none' stroke='black' stroke-width='6' stroke-miterlimit='10'>K</text>"));
  ASSERT_NE(textNode(built, "t"), nullptr);
  const QImage image = render(*built.tree, QSize(100, 100));
  QRect ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
  ASSERT_FALSE(ink.isEmpty());
  const auto bounds = textNode(built, "t")->bounds();
  ASSERT_TRUE(bounds);
  EXPECT_TRUE(bounds->adjusted(-1, -1, 1, 1).contains(QRectF(ink)))
      << "ink right " << ink.right() << ", bounds right " << bounds->right();
}

// A tspan that paints some letters of a word apart leaves the word shaped
// whole: its letters join, and right-to-left ones keep their order drawn.
TEST(TextTest, CharactersPaintedApartAreShapedTogether) {
  const QByteArray split = "&#x645;&#x631;<tspan fill='red'>&#x62D;&#x628;</tspan>&#x627;";
  const auto built = build(svgDocument("<text id='whole' x='10' y='50' font-size='20'>ab " + ARABIC + "</text>"
                                       "<text id='split' x='10' y='80' font-size='20'>ab " + split + "</text>"));
  const QRectF whole = *textNode(built, "whole")->geometryBounds();
  const QRectF parts = *textNode(built, "split")->geometryBounds();
  EXPECT_NEAR(parts.width(), whole.width(), 0.01);
  // Runs: "ab" and the word's first two letters, the tspan's two, the last one.
  QList<double> middles;
  for (const TextRun& run : textNode(built, "split")->textRuns())
    middles.append(run.layout().outline().boundingRect().center().x());
  ASSERT_EQ(middles.size(), 3);
  EXPECT_GT(middles[1], middles[2]) << "the tspan's letters stand right of the last one";
  const QRectF first = textNode(built, "split")->textRuns().front().layout().outline().boundingRect();
  EXPECT_GT(first.right(), middles[1]) << "the word's first letters stand right of the tspan's";
}

// Kerning reaches across a change of face: each letter kerns with the next
// as its own face pairs them.
TEST(TextTest, LettersKernAcrossAChangeOfFace) {
  const auto built = build(svgDocument(
      "<text id='regular' x='10' y='50' font-size='40'>AVA</text>"
      "<text id='mixed' x='10' y='100' font-size='40'>A<tspan font-weight='bold'>V</tspan>A</text>"
      "<text id='bold' x='10' y='150' font-size='40' font-weight='bold'>AVA</text>"));
  auto left = [&](const char* id, int i) { return textNode(built, id)->characterCells(i, i + 1).front().left(); };
  ASSERT_LT(left("regular", 1) - left("regular", 0), 0.7 * 40) << "the face kerns A and V";
  EXPECT_NEAR(left("mixed", 1), left("regular", 1), 0.01);
  EXPECT_NEAR(left("mixed", 2) - left("mixed", 1), left("bold", 2) - left("bold", 1), 0.01);
}

// A stretch at or below normal takes the nearest narrower face of the
// family before any wider one; narrower steps down from the parent's.
TEST(TextTest, FontStretchTakesTheNearestNarrowerFace) {
  auto width = [](const QByteArray& stretch) {
    const auto built = build(svgDocument("<g font-stretch='" + stretch + "'><text id='t' y='50' font-size='20' "
                                         "font-family='DejaVu Sans'>Stretched</text></g>"));
    return textNode(built, "t")->geometryBounds()->width();
  };
  const double normal = width("normal"), condensed = width("semi-condensed");
  ASSERT_LT(condensed, normal * 0.95) << "the family has a condensed face";
  for (const QByteArray& stretch : {QByteArray("95%"), QByteArray("narrower"), QByteArray("50%")})
    EXPECT_NEAR(width(stretch), condensed, 0.01) << stretch.constData();
  EXPECT_NEAR(width("wider"), normal, 0.01);
  EXPECT_NEAR(width("bogus"), normal, 0.01);
}

// A tspan's textLength spreads its own characters; those after it move along.
TEST(TextTest, TextLengthOfATspanFitsItsCharacters) {
  const auto built = build(svgDocument(
      "<text id='t' x='10' y='50' font-size='10'>a<tspan textLength='100'>bcd</tspan>e</text>"
      "<text id='zero' x='10' y='80' font-size='10' textLength='0'>bcd</text>"));
  const auto& runs = textNode(built, "t")->textRuns();
  ASSERT_EQ(runTexts(*textNode(built, "t")), QStringList({"a", "b", "c", "d", "e"}));
  const double b = runs[1].layout().bounds()->left(), d = runs[3].layout().bounds()->right();
  const double e = runs[4].layout().bounds()->left();
  EXPECT_NEAR(d - b, 100, 0.5);
  EXPECT_NEAR(e, d, 0.5);
  // A length of zero is a length: the characters close up until they overlap.
  const auto& zero = textNode(built, "zero")->textRuns();
  EXPECT_NEAR(zero.back().layout().bounds()->right(), 10, 0.5);
}

// An element whose characters fall into several chunks has no one length
// to fit; the lengths of its tspans still hold.
TEST(TextTest, TextLengthAcrossChunksIsIgnored) {
  const auto built = build(svgDocument(
      "<text id='t' font-size='10' textLength='500'><tspan x='10' y='20' textLength='50'>abc</tspan>"
      "<tspan x='10' y='40'>abc</tspan></text>"
      "<text id='plain' x='10' y='60' font-size='10'>abc</text>"));
  const auto& runs = textNode(built, "t")->textRuns();
  ASSERT_EQ(runTexts(*textNode(built, "t")), QStringList({"a", "b", "c", "a", "b", "c"}));
  EXPECT_NEAR(runs[2].layout().bounds()->right() - runs[0].layout().bounds()->left(), 50, 0.5);
  EXPECT_NEAR(runs[5].layout().bounds()->right(), textNode(built, "plain")->geometryBounds()->right(), 0.01);
}

// A kerning length spaces the letters as letter-spacing does, in place of
// the font's kerning pairs.
TEST(TextTest, AKerningLengthSpacesTheLetters) {
  auto width = [](const QByteArray& attributes) {
    const auto built = build(svgDocument("<text id='t' y='50' font-size='20' " + attributes + ">AVAV</text>"));
    return textNode(built, "t")->geometryBounds()->width();
  };
  EXPECT_NEAR(width("kerning='10'"), width("kerning='0'") + 40, 0.01);
  EXPECT_NEAR(width("kerning='0'"), width("font-kerning='none'"), 0.01);
}

// Right-to-left characters spread from the chunk's left edge to its length
// in the order drawn, apart from one another.
TEST(TextTest, TextLengthSpreadsRightToLeftTextInTheOrderDrawn) {
  const auto built = build(svgDocument("<text id='t' x='20' y='50' font-size='20' textLength='150'>" + ARABIC +
                                       "</text>"));
  const TextNode* node = textNode(built, "t");
  const auto& runs = node->textRuns();
  ASSERT_EQ(runs.size(), 5u);
  const QRectF box = *node->geometryBounds();
  EXPECT_NEAR(box.left(), 20, 0.5);
  EXPECT_NEAR(box.right(), 170, 0.5);
  // The first character stands rightmost, each next one left of it.
  for (size_t i = 1; i < runs.size(); ++i)
    EXPECT_LT(runs[i].layout().bounds()->center().x(), runs[i - 1].layout().bounds()->center().x() - 10) << i;
}

TEST(TextTest, NoChangeKeepsTheParentsBaseline) {
  const auto built = build(svgDocument(
      "<text id='t' y='50' font-size='20' dominant-baseline='middle'>a<tspan dominant-baseline='no-change'>b</tspan>"
      "<tspan dominant-baseline='alphabetic'>c</tspan></text>"));
  const auto& runs = textNode(built, "t")->textRuns();
  ASSERT_EQ(runs.size(), 3u);
  const double middle = runs[0].layout().bounds()->bottom();
  EXPECT_NEAR(runs[1].layout().bounds()->bottom(), middle, 0.01);
  EXPECT_LT(runs[2].layout().bounds()->bottom(), middle - 1);
}

// Vertical writing modes of the text element run the line down from its
// y, centred on its x; the others, and any on a tspan, leave it across.
TEST(TextTest, VerticalWritingModesRunTheLineDown) {
  const struct {
    const char* text;
    bool vertical;
  } cases[] = {
      {"<text id='t' x='50' y='10' font-size='10' writing-mode='tb'>abcd</text>", true},
      {"<text id='t' x='50' y='10' font-size='10' writing-mode='tb-rl'>abcd</text>", true},
      {"<text id='t' x='50' y='10' font-size='10' writing-mode='vertical-rl'>abcd</text>", true},
      {"<text id='t' x='50' y='10' font-size='10' writing-mode='vertical-lr'>abcd</text>", true},
      {"<g writing-mode='tb'><text id='t' x='50' y='10' font-size='10'>abcd</text></g>", true},
      {"<text id='t' x='50' y='10' font-size='10' writing-mode='lr-tb'>abcd</text>", false},
      {"<text id='t' x='50' y='10' font-size='10' writing-mode='rl'>abcd</text>", false},
      {"<text id='t' x='50' y='10' font-size='10' writing-mode='random'>abcd</text>", false},
      {"<text id='t' x='50' y='10' font-size='10'><tspan writing-mode='tb'>abcd</tspan></text>", false},
  };
  for (const auto& c : cases) {
    const auto built = build(svgDocument(c.text));
    const QRectF box = *textNode(built, "t")->geometryBounds();
    if (c.vertical) {
      EXPECT_GT(box.height(), box.width() * 1.5) << c.text;
      EXPECT_NEAR(box.top(), 10, 0.5) << c.text;
      EXPECT_LT(box.left(), 50) << c.text;
      EXPECT_GT(box.right(), 50) << c.text;
    } else {
      EXPECT_GT(box.width(), box.height() * 1.5) << c.text;
      EXPECT_NEAR(box.left(), 50, 0.5) << c.text;
    }
  }
}

// Glyphs lying sideways are centred on the line by their own face: on the
// middle of their x-height (tb) or on the central baseline (vertical-rl);
// dx and dy move them as in horizontal text.
// Sideways glyphs of a tb line stretched to a length stand across it on
// their central baseline, as in the newer vertical modes; spread apart
// alone, on the middle of their x-height.
TEST(TextTest, SidewaysGlyphsStretchedToALengthStandOnTheCentralBaseline) {
  auto across = [](const QByteArray& mode, const QByteArray& adjust) {
    const auto built = build(svgDocument("<text id='t' x='50' y='10' font-size='20' textLength='100' writing-mode='" +
                                         mode + "' lengthAdjust='" + adjust + "'>xxx</text>"));
    return textNode(built, "t")->geometryBounds()->center().x();
  };
  EXPECT_NEAR(across("tb", "spacingAndGlyphs"), across("vertical-rl", "spacingAndGlyphs"), 0.01);
  EXPECT_GT(std::abs(across("tb", "spacing") - across("vertical-rl", "spacing")), 0.5);
}

TEST(TextTest, SidewaysGlyphsAreCentredOnTheVerticalLine) {
  const auto built = build(svgDocument(
      "<text id='tb' x='50' y='10' font-size='20' writing-mode='tb'>xxxx</text>"
      "<text id='t' x='50' y='10' font-size='20' writing-mode='vertical-rl'>xxxx</text>"
      "<text id='shifted' x='50' y='10' font-size='20' writing-mode='vertical-rl' dx='5' dy='7'>xxxx</text>"));
  const QRectF xs = textNode(built, "tb")->textRuns().front().layout().outline().boundingRect();
  EXPECT_NEAR(xs.center().x(), 50, 0.3) << "an x spans the x-height";
  EXPECT_GT(xs.top(), 10);
  const QRectF central = textNode(built, "t")->textRuns().front().layout().outline().boundingRect();
  EXPECT_NEAR(central.top(), xs.top(), 0.01);
  EXPECT_NE(central.center().x(), xs.center().x());
  const QRectF shifted = *textNode(built, "shifted")->geometryBounds();
  const QRectF plain = *textNode(built, "t")->geometryBounds();
  EXPECT_NEAR(shifted.left() - plain.left(), 5, 0.01);
  EXPECT_NEAR(shifted.top() - plain.top(), 7, 0.01);
}

// Ideographs stand upright one after another down the line, centred
// across it; characters lying sideways go on after them.
TEST(TextTest, UprightCharactersGoDownTheLineCentredAcrossIt) {
  const auto built = build(svgDocument(
      "<text id='t' x='50' y='0' font-size='10' writing-mode='tb'>&#x65E5;&#x672C;ab</text>"));
  const TextNode* node = textNode(built, "t");
  ASSERT_EQ(runTexts(*node), QStringList({QString(QChar(0x65E5)), QString(QChar(0x672C)), "ab"}));
  const auto& runs = node->textRuns();
  const QRectF first = *runs[0].layout().bounds(), second = *runs[1].layout().bounds();
  EXPECT_GT(second.center().y() - first.center().y(), 9);
  EXPECT_NEAR(first.center().x(), 50, 0.01);
  EXPECT_GT(first.width(), first.height() * 0.5) << "the glyph is not turned";
  EXPECT_GT(runs[2].layout().bounds()->top(), second.center().y());
}

// Upright text orientation sets every glyph upright; a face without
// vertical metrics advances each by its ascent and descent, its box's height.
TEST(TextTest, UprightOrientationSetsEveryGlyphUpright) {
  for (const char* orientation : {"text-orientation='upright'", "glyph-orientation-vertical='0'"}) {
    const auto built = build(svgDocument("<text id='t' x='50' y='0' font-size='10' writing-mode='tb' " +
                                         QByteArray(orientation) + ">ab</text>"));
    const auto& runs = textNode(built, "t")->textRuns();
    ASSERT_EQ(runs.size(), 2u) << orientation;
    const QRectF a = *runs[0].layout().bounds(), b = *runs[1].layout().bounds();
    EXPECT_NEAR(b.top() - a.top(), a.height(), 0.01) << orientation;
    EXPECT_NEAR(a.top(), 0, 0.01) << orientation;
    EXPECT_NEAR(a.center().x(), 50, 0.01) << orientation;
  }
}

// A tspan aligned on the baseline puts its own dominant baseline on its
// parent's, as auto does.
TEST(TextTest, AlignmentOnTheBaselineUsesTheElementsDominantBaseline) {
  const auto built = build(svgDocument(
      "<text id='t' y='50' font-size='20' dominant-baseline='middle'>a"
      "<tspan dominant-baseline='hanging' alignment-baseline='baseline'>b</tspan>"
      "<tspan dominant-baseline='hanging'>c</tspan></text>"));
  const auto& runs = textNode(built, "t")->textRuns();
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_NEAR(runs[1].layout().bounds()->top(), runs[2].layout().bounds()->top(), 0.01);
  EXPECT_GT(runs[1].layout().bounds()->top(), runs[0].layout().bounds()->top() + 5);
}

// A vertical line's own baseline is its central one: aligning on another
// moves the glyphs across the line, towards its left for those above the
// central baseline.
TEST(TextTest, AVerticalLineAlignsOnItsCentralBaseline) {
  const struct {
    const char* baseline;
    int side;  // of the line the glyph's middle moves to: -1 left, 0 none, 1 right
  } cases[] = {{"central", 0}, {"auto", 0}, {"alphabetic", 1}, {"hanging", -1}, {"text-before-edge", -1}};
  for (const auto& c : cases) {
    const auto built = build(svgDocument("<text id='t' x='50' y='0' font-size='20' writing-mode='tb' "
                                         "alignment-baseline='" + QByteArray(c.baseline) + "'>&#x65E5;</text>"));
    const double middle = textNode(built, "t")->textRuns().front().layout().bounds()->center().x();
    if (c.side == 0) EXPECT_NEAR(middle, 50, 0.01) << c.baseline;
    else EXPECT_GT((middle - 50) * c.side, 1) << c.baseline;
  }
}

// font-size-adjust sizes the face so that its x-height is that share of
// the font size, whatever the face.
TEST(TextTest, FontSizeAdjustGivesTheXHeight) {
  const auto built = build(svgDocument(
      "<text id='adjusted' y='50' font-size='20' font-size-adjust='0.5'>x</text>"
      "<text id='invalid' y='80' font-size='20' font-size-adjust='none'>x</text>"
      "<text id='plain' y='80' font-size='20'>x</text>"));
  EXPECT_NEAR(textNode(built, "adjusted")->textRuns().front().layout().outline().boundingRect().height(), 10, 0.3);
  EXPECT_EQ(textNode(built, "invalid")->textRuns().front().style().fontSize, 20);
  EXPECT_EQ(textNode(built, "plain")->textRuns().front().style().fontSize, 20);
}

// Text sized by font-size-adjust keeps its kerning but is anchored by its
// advance without it, as the reference drawings have it.
TEST(TextTest, SizeAdjustedTextIsAnchoredByItsUnkernedAdvance) {
  const auto built = build(svgDocument(
      "<g font-size='20' font-size-adjust='0.5' text-anchor='end'>"
      "<text id='kerned' x='100' y='50'>AVAV</text>"
      "<text id='unkerned' x='100' y='80' font-kerning='none'>AVAV</text></g>"));
  auto cells = [&](const char* id) { return textNode(built, id)->characterCells(0, 4); };
  ASSERT_LT(cells("kerned").back().right() - cells("kerned").front().left(),
            cells("unkerned").back().right() - cells("unkerned").front().left() - 1)
      << "the face kerns A and V";
  EXPECT_NEAR(cells("kerned").front().left(), cells("unkerned").front().left(), 0.01);
}

TEST(TextTest, HugeTextIsCut) {
  const auto built = build(svgDocument("<text id='t' y='50'>" + QByteArray(300000, 'x') + "</text>"));
  EXPECT_LE(textNode(built, "t")->attributedText().text.size(), 20000);
}

}  // namespace
}  // namespace tavu::svg::test
