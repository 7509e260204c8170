#include "svg/StrokingTextPainter.h"

#include "svg/FontCache.h"
#include "svg/PaintServer.h"
#include "svg/TextNode.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextCharFormat>
#include <QTextLayout>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace tavu::svg {

namespace {

// Text is shaped at this pixel size, unhinted, and scaled: advances and
// outlines then follow the font's design at any size.
constexpr double REFERENCE_SIZE = 256;

struct Shaped {
  PlacedGlyphs glyphs;
  QList<QRectF> cells;
  QList<QPointF> glyphPositions;
  QList<double> carets;  // x of each character boundary
  double advance = 0;
  double central = 0;  // of the face of the first glyph, above the baseline
  double verticalAdvance = 0;  // of the first glyph, down a vertical line
  double trailingSpacing = 0;  // letter spacing after the last character
  std::vector<Shaped> parts;   // cut as asked, each from its own left edge
};

// Characters that stand upright in a vertical line (ideographs, kana,
// hangul, their punctuation and full-width forms); all others lie sideways.
bool uprightByNature(char32_t c) {
  static constexpr std::pair<char32_t, char32_t> ranges[] = {
      {0x1100, 0x11FF}, {0x2E80, 0x2FFF}, {0x3000, 0x4DBF}, {0x4E00, 0x9FFF}, {0xA000, 0xA4CF},
      {0xAC00, 0xD7FF}, {0xF900, 0xFAFF}, {0xFE10, 0xFE1F}, {0xFE30, 0xFE4F}, {0xFF00, 0xFF60},
      {0xFFE0, 0xFFE6}, {0x20000, 0x3FFFF}};
  for (const auto& [first, last] : ranges)
    if (c >= first && c <= last) return true;
  return false;
}

char32_t codePointAt(const QString& text, qsizetype i) {
  return text[i].isHighSurrogate() && i + 1 < text.size() ? QChar::surrogateToUcs4(text[i], text[i + 1])
                                                         : char32_t(text[i].unicode());
}

// Whether the character at i stands upright in a vertical line: by its
// nature, or all of them as the style says.
bool standsUpright(const AttributedText& text, int i) {
  return text.styles[text.styleIndex[i]]->uprightGlyphs || uprightByNature(codePointAt(text.text, i));
}

// Letters of cursive scripts join: spacing them apart would break the words.
bool isCursive(char32_t c) {
  switch (QChar::script(c)) {
    case QChar::Script_Arabic:
    case QChar::Script_Syriac:
    case QChar::Script_Nko:
    case QChar::Script_Mongolian:
    case QChar::Script_Mandaic:
      return true;
    default:
      return false;
  }
}

// Whether small capitals come from the face's own glyphs: where it has
// none, the layout makes them of scaled capitals.
bool smallCapsOfFace(const QFont& font) {
  return font.capitalization() == QFont::SmallCaps &&
         !FontCache::substitutions(QRawFont::fromFont(font), "smcp").isEmpty();
}

QFont referenceFont(const TextStyle& style) {
  QFont font = style.font;
  // The kerning pairs of lower-case letters are not those of the small
  // capitals put in for them.
  if (smallCapsOfFace(font)) {
    font.setCapitalization(QFont::MixedCase);
    font.setKerning(false);
  }
  const double scale = REFERENCE_SIZE / std::max(style.fontSize, 1e-6);
  font.setPixelSize(int(REFERENCE_SIZE));
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::NoSubpixelAntialias));
  if (style.wordSpacing != 0) font.setWordSpacing(style.wordSpacing * scale);
  return font;
}

// Letter spacing for the characters of the layout's text [from, to) that
// take it: all but those of cursive scripts.
QList<QTextLayout::FormatRange> letterSpacings(const QString& text, int from, int to, double spacing) {
  QList<QTextLayout::FormatRange> ranges;
  if (spacing == 0) return ranges;
  QTextCharFormat spaced;
  spaced.setFontLetterSpacingType(QFont::AbsoluteSpacing);
  spaced.setFontLetterSpacing(spacing);
  for (int i = from; i < to; ++i) {
    if (text[i].isLowSurrogate() || isCursive(codePointAt(text, i))) continue;
    if (!ranges.isEmpty() && ranges.last().start + ranges.last().length == i) ++ranges.last().length;
    else ranges.append({i, 1, spaced});
    if (text[i].isHighSurrogate() && i + 1 < to) ++ranges.last().length, ++i;
  }
  return ranges;
}

// A font file's own face: every outline font has a header table.
bool hasOutlines(const QRawFont& font) { return font.isValid() && !font.fontTable("head").isEmpty(); }

// How far glyphs lying sideways in a vertical line move across it to be
// centred on it, by the face that draws them.
double sidewaysCentring(const QRawFont& font, AttributedText::Vertical vertical) {
  switch (vertical) {
    case AttributedText::Vertical::XHeightMiddle:
      return font.xHeight() / 2;
    case AttributedText::Vertical::Central:
      return (font.ascent() - font.descent()) / 2;
    case AttributedText::Vertical::No:
      break;
  }
  return 0;
}

// The advance of a glyph down a vertical line: the face's own vertical
// metrics, or its ascent and descent where it has none.
double verticalAdvance(const QRawFont& font, quint32 glyph) {
  const QByteArray header = font.fontTable("vhea"), metrics = font.fontTable("vmtx");
  constexpr int LONG_METRICS_AT = 34, ENTRY_SIZE = 4;
  if (header.size() >= LONG_METRICS_AT + 2 && font.unitsPerEm() > 0) {
    const int longMetrics = qFromBigEndian<quint16>(header.constData() + LONG_METRICS_AT);
    const int entry = std::min(int(glyph), longMetrics - 1);
    if (entry >= 0 && (entry + 1) * ENTRY_SIZE <= metrics.size())
      return qFromBigEndian<quint16>(metrics.constData() + entry * ENTRY_SIZE) * font.pixelSize() / font.unitsPerEm();
  }
  return font.ascent() + font.descent();
}

// Glyphs standing upright in a vertical line take the face's vertical
// alternates (punctuation turned and set in the corner the line wants).
enum class Orientation { AsShaped, Upright };

// The glyphs of a line with the face's substitutions for its features put
// in, and how far each substitution moves what follows, since a glyph put
// in has an advance of its own.
class SubstitutedGlyphs {
public:
  SubstitutedGlyphs(const QTextLine& line, const QList<QByteArray>& features) : features_(features) {
    if (features_.isEmpty()) return;
    for (const QGlyphRun& run : line.glyphRuns()) {
      if (!hasOutlines(run.rawFont())) continue;
      const QList<quint32> original = run.glyphIndexes(), substituted = of(run);
      const auto before = run.rawFont().advancesForGlyphIndexes(original);
      const auto after = run.rawFont().advancesForGlyphIndexes(substituted);
      const auto positions = run.positions();
      for (qsizetype k = 0; k < original.size(); ++k)
        if (original[k] != substituted[k]) widenings_.append({positions[k].x(), after[k].x() - before[k].x()});
    }
  }
  QList<quint32> of(const QGlyphRun& run) const {
    QList<quint32> glyphs = run.glyphIndexes();
    for (const QByteArray& feature : features_) {
      const QHash<quint32, quint32> substitutions = FontCache::substitutions(run.rawFont(), feature);
      for (quint32& glyph : glyphs) glyph = substitutions.value(glyph, glyph);
    }
    return glyphs;
  }
  // Where a point of the line at x, in the layout's units, moves to: by the
  // change of advance of every glyph put in before it.
  double moved(double x) const {
    constexpr double SAME_PLACE = 1e-6;
    double shift = 0;
    for (const auto& [origin, widening] : widenings_)
      if (origin < x - SAME_PLACE) shift += widening;
    return x + shift;
  }

private:
  QList<QByteArray> features_;
  QList<QPair<double, double>> widenings_;
};

// Shapes a run with its baseline origin at (0, 0), in user units; glyphs
// lying sideways in a vertical line are centred on it. Cut at more than one
// end, it comes in parts too: shaped together, the letters of one word
// join and the characters of each direction run in their order drawn.
Shaped shape(const QString& text, const TextStyle& style,
             AttributedText::Vertical sideways = AttributedText::Vertical::No, const QList<int>& ends = {},
             Orientation orientation = Orientation::AsShaped) {
  Shaped result;
  const QFont font = referenceFont(style);
  // An override sets every character in the base direction: the text goes
  // to the layout between the override's marks.
  const int marks = style.bidiOverride ? 1 : 0;
  const QChar overrideMark(style.direction == Qt::RightToLeft ? 0x202E : 0x202D), popMark(0x202C);
  const QString laidOut = style.bidiOverride ? overrideMark + text + popMark : text;
  QTextLayout layout(laidOut, font);
  const double toReference = REFERENCE_SIZE / std::max(style.fontSize, 1e-6);
  layout.setFormats(letterSpacings(laidOut, marks, int(text.size()) + marks, style.letterSpacing * toReference));
  if (!layout.formats().isEmpty() && layout.formats().last().start + layout.formats().last().length == text.size() + marks)
    result.trailingSpacing = style.letterSpacing - style.kerningSpacing;
  QTextOption option;
  option.setUseDesignMetrics(true);
  option.setTextDirection(style.direction);
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.setCacheEnabled(true);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (!line.isValid()) {
    layout.endLayout();
    return result;
  }
  line.setPosition(QPointF(0, 0));
  layout.endLayout();
  QList<QByteArray> features;
  if (orientation == Orientation::Upright) features.append("vert");
  if (smallCapsOfFace(style.font)) features.append("smcp");
  const SubstitutedGlyphs substituted(line, features);
  const double scale = style.fontSize / REFERENCE_SIZE;
  const double ascent = line.ascent();
  const QTransform toUser = QTransform::fromTranslate(0, -ascent) * QTransform::fromScale(scale, scale);
  result.glyphs.toUser = toUser;
  auto addGlyphs = [&](Shaped& into, const QList<QGlyphRun>& glyphRuns, double left) {
    for (const QGlyphRun& run : glyphRuns) {
      // Characters no installed font covers come in a run of a stand-in font
      // with no outlines and no name (asking for it crashes): they are drawn
      // as the missing glyph of the text's own font.
      const bool covered = hasOutlines(run.rawFont());
      const QRawFont raw = covered ? run.rawFont() : QRawFont::fromFont(font);
      if (!hasOutlines(raw)) continue;
      const auto indexes = covered ? substituted.of(run) : run.glyphIndexes();
      constexpr quint32 MISSING_GLYPH = 0;
      if (into.glyphPositions.isEmpty() && !indexes.isEmpty()) {
        into.central = sidewaysCentring(raw, AttributedText::Vertical::Central) * scale;
        into.verticalAdvance = verticalAdvance(raw, covered ? indexes.front() : MISSING_GLYPH) * scale;
      }
      const QPointF centring(0, sidewaysCentring(raw, sideways));
      const QString fontKey = FontCache::keyOf(raw);
      const auto positions = run.positions();
      for (qsizetype k = 0; k < indexes.size(); ++k) {
        const QPointF at = QPointF(substituted.moved(positions[k].x()), positions[k].y()) + centring;
        into.glyphs.add(FontCache::glyphPath(raw, fontKey, covered ? indexes[k] : MISSING_GLYPH), at);
        into.glyphPositions.append(toUser.map(at) - QPointF(left, 0));
      }
    }
  };
  addGlyphs(result, line.glyphRuns(), 0);
  const FontCache::Facts metrics = FontCache::facts(font);
  const double top = -metrics.ascent * scale, height = (metrics.ascent + metrics.descent) * scale;
  for (int i = marks; i < text.size() + marks; ++i) {
    // A character's own edges: where directions change, the boundary
    // before it may stand at the other run's end.
    int at = i;
    const double x0 = substituted.moved(line.cursorToX(&at, QTextLine::Leading)) * scale;
    at = i;
    const double x1 = substituted.moved(line.cursorToX(&at, QTextLine::Trailing)) * scale;
    result.cells.append(QRectF(std::min(x0, x1), top, std::abs(x1 - x0), height));
    result.carets.append(substituted.moved(line.cursorToX(i)) * scale);
  }
  result.carets.append(substituted.moved(line.cursorToX(int(text.size()) + marks)) * scale);
  // The pen moves by the advances alone, whatever ink overhangs the end.
  result.advance = substituted.moved(line.horizontalAdvance()) * scale;
  if (ends.size() < 2) return result;
  int from = 0;
  for (const int to : ends) {
    Shaped part;
    double left = std::numeric_limits<double>::max(), right = std::numeric_limits<double>::lowest();
    for (int i = from; i < to; ++i) {
      left = std::min(left, result.cells[i].left());
      right = std::max(right, result.cells[i].right());
    }
    part.glyphs.toUser = toUser * QTransform::fromTranslate(-left, 0);
    addGlyphs(part, line.glyphRuns(from + marks, to - from), left);
    for (int i = from; i < to; ++i) part.cells.append(result.cells[i].translated(-left, 0));
    for (int i = from; i <= to; ++i) part.carets.append(result.carets[i] - left);
    part.advance = right - left;
    if (to == text.size()) part.trailingSpacing = result.trailingSpacing;
    result.parts.push_back(std::move(part));
    from = to;
  }
  return result;
}

struct PendingRun {
  Shaped shaped;
  QPointF origin;
  double rotate = 0;
  QPointF local;  // moved by after the rotation (glyphs on a path)
  bool onPath = false;  // the baseline is the path's: shifts are across it
  double turn = 0;      // of the glyph about its own origin, after the rest (rotate on a path)
  double stretch = 1;  // horizontal scale of the glyphs (lengthAdjust)
  int begin = 0;
  QString text;
  std::shared_ptr<const TextStyle> style;
  // Laid out in the frame of a vertical line: x down the line, y across
  // it to the left.
  bool vertical = false;
};

// A vertical line is laid out as a horizontal one turned a quarter clockwise.
const QTransform& verticalFrame() {
  static const QTransform frame = QTransform().rotate(90);
  return frame;
}


TextRun place(const PendingRun& pending, double shift) {
  const QPointF baseline(0, -pending.style->baselineShift - pending.style->baselineAlignment);
  QTransform at;
  at.translate(pending.origin.x() + shift, pending.origin.y());
  if (!pending.onPath) at.translate(baseline.x(), baseline.y());
  if (pending.rotate != 0) at.rotate(pending.rotate);
  if (pending.stretch != 1) at.scale(pending.stretch, 1);
  at.translate(pending.local.x(), pending.local.y());
  if (pending.onPath) at.translate(baseline.x(), baseline.y());
  if (pending.turn != 0) at.rotate(pending.turn);
  if (pending.vertical) at *= verticalFrame();
  QList<QRectF> cells;
  for (const QRectF& cell : pending.shaped.cells) cells.append(at.mapRect(cell));
  QList<QPointF> positions;
  for (const QPointF& p : pending.shaped.glyphPositions) positions.append(at.map(p));
  TextRunLayout layout(pending.shaped.glyphs, at, cells, positions);
  for (auto kind : {TextDecoration::Underline, TextDecoration::Overline, TextDecoration::LineThrough})
    if (const auto& line = pending.style->decoration(kind))
      layout.setDecoration(kind, at.map(QRectF(0, line->position - line->thickness / 2, pending.shaped.advance,
                                                   line->thickness)));
  return TextRun(layout, CharacterIterator(pending.text, pending.begin), pending.style);
}

bool fitsLength(const AttributedText& text) { return !text.lengthFits.isEmpty(); }

// textLength: the characters of each element spread, or stretched, to its
// length, the innermost first; the characters after them move along. An
// element whose characters reach into other chunks has no length to fit.
void fitLength(const AttributedText& text, std::vector<PendingRun>& chunk, double& endX) {
  if (chunk.empty()) return;
  const int chunkBegin = chunk.front().begin, chunkEnd = chunk.back().begin + int(chunk.back().text.size());
  for (auto fit = text.lengthFits.crbegin(); fit != text.lengthFits.crend(); ++fit) {
    if (fit->begin < chunkBegin || fit->end > chunkEnd) continue;
    std::vector<size_t> fitted;
    for (size_t i = 0; i < chunk.size(); ++i)
      if (chunk[i].begin >= fit->begin && chunk[i].begin < fit->end) fitted.push_back(i);
    if (fitted.empty()) continue;
    const size_t last = fitted.back();
    // Spread in the order drawn, left to right: right-to-left characters
    // come in reverse.
    std::stable_sort(fitted.begin(), fitted.end(),
                     [&](size_t a, size_t b) { return chunk[a].origin.x() < chunk[b].origin.x(); });
    const double left = chunk[fitted.front()].origin.x();
    double right = left;
    for (size_t i : fitted) right = std::max(right, chunk[i].origin.x() + chunk[i].shaped.advance * chunk[i].stretch);
    const double width = right - left;
    if (width <= 0) continue;
    const double delta = fit->length - width;
    for (size_t rank = 0; rank < fitted.size(); ++rank) {
      PendingRun& run = chunk[fitted[rank]];
      if (fit->stretchGlyphs) {
        const double factor = fit->length / width;
        run.origin.setX(left + (run.origin.x() - left) * factor);
        run.stretch *= factor;
      } else if (fitted.size() > 1) {
        run.origin.rx() += delta * double(rank) / double(fitted.size() - 1);
      }
    }
    for (size_t i = last + 1; i < chunk.size(); ++i) chunk[i].origin.rx() += delta;
    endX += delta;
  }
}

// Styles whose characters shape alike: they differ in painting alone.
bool shapeAlike(const TextStyle& a, const TextStyle& b) {
  return a.font == b.font && a.fontSize == b.fontSize && a.letterSpacing == b.letterSpacing &&
         a.kerningSpacing == b.kerningSpacing && a.wordSpacing == b.wordSpacing && a.baselineShift == b.baselineShift &&
         a.baselineAlignment == b.baselineAlignment && a.direction == b.direction && a.bidiOverride == b.bidiOverride;
}

// Whether the characters at i and j go to one layout: of one style, or, off
// paths and in horizontal lines, of styles that shape alike.
bool shapedTogether(const AttributedText& text, int i, int j) {
  if (text.styleIndex[i] == text.styleIndex[j]) return true;
  return text.pathIndex[i] == AttributedText::NO_PATH && !text.isVertical() &&
         shapeAlike(*text.styles[text.styleIndex[i]], *text.styles[text.styleIndex[j]]);
}

// Characters shaped together: styles that shape alike, up to the next
// absolute position.
// Long stretches are cut, after a blank where there is one: laying out
// costs more than linear time in the length.
constexpr int MAX_STRETCH = 256;

// Neutral characters between right-to-left letters and left-to-right ones
// (or the end) of a left-to-right text go in the base direction: they are
// shaped in a run of their own, not in the script of the letters before them.
bool beginsNeutralsOfTheBase(const AttributedText& text, int i) {
  const int n = int(text.text.size());
  auto direction = [&](int k) { return QChar::direction(codePointAt(text.text, k)); };
  auto neutral = [](QChar::Direction d) {
    return d == QChar::DirON || d == QChar::DirWS || d == QChar::DirCS || d == QChar::DirES || d == QChar::DirET ||
           d == QChar::DirS;
  };
  if (i == 0 || text.text[i].isLowSurrogate() || !neutral(direction(i))) return false;
  const int before = i > 1 && text.text[i - 1].isLowSurrogate() ? i - 2 : i - 1;
  if (direction(before) != QChar::DirR && direction(before) != QChar::DirAL) return false;
  const TextStyle& style = *text.styles[text.styleIndex[i]];
  if (style.direction != Qt::LeftToRight || style.bidiOverride) return false;
  int after = i;
  while (after < n && (text.text[after].isLowSurrogate() || neutral(direction(after)))) ++after;
  return after == n || direction(after) == QChar::DirL;
}

int shapingEnd(const AttributedText& text, int start) {
  const int n = int(text.text.size());
  int end = start + 1;
  while (end < n && end - start < MAX_STRETCH && !text.positions[end].x && !text.positions[end].y &&
         shapedTogether(text, start, end) && text.pathIndex[end] == text.pathIndex[start] &&
         (!text.isVertical() || text.text[end].isLowSurrogate() ||
          standsUpright(text, end) == standsUpright(text, start)) &&
         !beginsNeutralsOfTheBase(text, end))
    ++end;
  if (end - start == MAX_STRETCH && end < n) {
    const qsizetype blank = text.text.lastIndexOf(u' ', end - 1);
    if (blank > start) end = int(blank) + 1;
    if (text.text[end - 1].isHighSurrogate()) ++end;
  }
  return end;
}

// Characters of one run: of one style, up to the next relative shift or
// rotation. A text fitted to a length places each character itself.
int runEnd(const AttributedText& text, int start, int limit) {
  const auto& first = text.positions[start];
  const bool rotated = first.rotate && *first.rotate != 0;
  int end = start + 1;
  if (end < limit && text.text[start].isHighSurrogate()) ++end;
  if (rotated || fitsLength(text)) return end;
  while (end < limit) {
    const auto& p = text.positions[end];
    if (p.dx != 0 || p.dy != 0 || (p.rotate && *p.rotate != 0) || text.styleIndex[end] != text.styleIndex[start])
      break;
    ++end;
  }
  return end;
}

// Kerning reaches across a change of face: the last character of a
// stretch kerns with the next one as its own face pairs them. Left to
// right letters only, and no pair its face joins into one glyph.
double kerningAcross(const AttributedText& text, int start, int end) {
  const int n = int(text.text.size());
  if (end >= n || text.isVertical() || text.positions[end].x || text.positions[end].y ||
      text.pathIndex[start] != AttributedText::NO_PATH || text.pathIndex[end] != AttributedText::NO_PATH)
    return 0;
  const TextStyle& style = *text.styles[text.styleIndex[start]];
  const int last = end - 1 > start && text.text[end - 1].isLowSurrogate() ? end - 2 : end - 1;
  const int after = end + 1 < n && text.text[end].isHighSurrogate() ? end + 2 : end + 1;
  if (style.direction != Qt::LeftToRight || style.bidiOverride ||
      QChar::direction(codePointAt(text.text, last)) != QChar::DirL ||
      QChar::direction(codePointAt(text.text, end)) != QChar::DirL)
    return 0;
  const QString lastCharacter = text.text.mid(last, end - last);
  const Shaped alone = shape(lastCharacter, style);
  const Shaped paired = shape(lastCharacter + text.text.mid(end, after - end), style);
  if (paired.glyphPositions.size() != alone.glyphPositions.size() + 1) return 0;
  return paired.carets.value(lastCharacter.size()) - alone.advance;
}

// How much wider than laid out a chunk is anchored: text sized by
// font-size-adjust by its advance without kerning, as the reference
// drawings have it.
double anchoredExcess(const std::vector<PendingRun>& chunk) {
  double excess = 0;
  for (const PendingRun& run : chunk) {
    if (!run.style->sizeAdjusted || !run.style->font.kerning() || run.vertical || run.onPath) continue;
    TextStyle unkerned = *run.style;
    unkerned.font.setKerning(false);
    excess += (shape(run.text, unkerned).advance - run.shaped.advance) * run.stretch;
  }
  return excess;
}

void anchorChunk(const AttributedText& text, std::vector<PendingRun>& chunk, double startX, double endX,
                 std::vector<TextRun>& runs) {
  fitLength(text, chunk, endX);
  double shift = 0;
  if (!chunk.empty()) {
    // No letter spacing ends a line.
    endX -= chunk.back().shaped.trailingSpacing;
    endX += anchoredExcess(chunk);
    const TextAnchor anchor = chunk.front().style->anchor;
    if (anchor == TextAnchor::Middle) shift = -(endX - startX) / 2;
    else if (anchor == TextAnchor::End) shift = -(endX - startX);
  }
  for (const PendingRun& pending : chunk) runs.push_back(place(pending, shift));
  chunk.clear();
}

// Distances along a path, each segment's measured on a fine polyline of
// it. Within a curve a distance goes to the polyline's point at it or, on
// a parametric measure, to the curve's parameter in proportion to it; the
// curves of arcs of ellipses are always measured by distance.
class PathMeasure {
public:
  PathMeasure(const AttributedText::TextPath& textPath, bool parametric) {
    const QPainterPath& path = textPath.path;
    const QList<int>& arcs = textPath.ellipticalArcCurves;  // in order
    QPointF last;
    for (int i = 0; i < path.elementCount(); ++i) {
      const QPainterPath::Element e = path.elementAt(i);
      if (e.isCurveTo() && i + 2 < path.elementCount()) {
        add({last, e, path.elementAt(i + 1), path.elementAt(i + 2)},
            parametric && !std::binary_search(arcs.cbegin(), arcs.cend(), i));
        i += 2;
      } else if (e.isLineTo()) {
        add({last, last, e, e}, false, false);
      }
      last = path.elementAt(i);
    }
  }
  double length() const { return total_; }
  // The point at a distance and the direction there, in degrees.
  std::pair<QPointF, double> at(double distance) const {
    for (const Segment& s : segments_) {
      if (distance <= s.start + s.length || &s == &segments_.last()) {
        const double within = std::clamp(distance - s.start, 0.0, s.length);
        if (s.parametric) return {pointOf(s.p, within / s.length), angleOf(direction(s.p, within / s.length))};
        // The polyline's piece that holds the distance.
        qsizetype k = 1;
        while (k + 1 < s.polyline.size() && s.lengths[k] < within) ++k;
        const QPointF a = s.polyline[k - 1], b = s.polyline[k];
        const double piece = s.lengths[k] - s.lengths[k - 1];
        return {a + (b - a) * (piece > 0 ? (within - s.lengths[k - 1]) / piece : 0), angleOf(b - a)};
      }
    }
    return {};
  }

private:
  using Controls = std::array<QPointF, 4>;
  struct Segment {
    Controls p;
    bool parametric;
    QPolygonF polyline;
    QList<double> lengths;  // along the polyline up to each of its points
    double start, length;
  };

  static double angleOf(QPointF d) { return std::atan2(d.y(), d.x()) * 180 / M_PI; }
  static QPointF pointOf(const Controls& p, double t) {
    const double u = 1 - t;
    return p[0] * (u * u * u) + p[1] * (3 * u * u * t) + p[2] * (3 * u * t * t) + p[3] * (t * t * t);
  }
  // The tangent at t; where it vanishes (a control point on an end), the
  // direction towards the next distinct point.
  static QPointF direction(const Controls& p, double t) {
    const double u = 1 - t;
    const QPointF d = (p[1] - p[0]) * (3 * u * u) + (p[2] - p[1]) * (6 * u * t) + (p[3] - p[2]) * (3 * t * t);
    if (QPointF::dotProduct(d, d) > 1e-18) return d;
    return t < 0.5 ? (p[2] != p[0] ? p[2] - p[0] : p[3] - p[0]) : (p[3] != p[1] ? p[3] - p[1] : p[3] - p[0]);
  }

  void add(const Controls& p, bool parametric, bool curve = true) {
    QPolygonF polyline{p[0], p[3]};
    if (curve) {
      // Flattened at a hundred times the size, so that curves stay smooth.
      QPainterPath piece(p[0] * 100);
      piece.cubicTo(p[1] * 100, p[2] * 100, p[3] * 100);
      polyline = QTransform::fromScale(0.01, 0.01).map(piece.toSubpathPolygons().value(0));
    }
    QList<double> lengths{0};
    for (qsizetype k = 1; k < polyline.size(); ++k)
      lengths.append(lengths.last() + QLineF(polyline[k - 1], polyline[k]).length());
    if (polyline.size() < 2 || lengths.last() <= 0) return;
    segments_.append({p, parametric, polyline, lengths, total_, lengths.last()});
    total_ += lengths.last();
  }

  QList<Segment> segments_;
  double total_ = 0;
};

// How far above the baseline upright characters on a vertical line along a
// path have their centre: halfway between the whole units of the ascent and
// the descent (the ascent rounded up, the descent down), as the reference
// drawings put it.
double uprightCentreOnPath(const TextStyle& style) {
  const FontCache::Facts facts = FontCache::factsAtSize(style.font, style.fontSize);
  return (std::ceil(facts.ascent) - std::floor(facts.descent)) / 2;
}

// Each character of a stretch on a path stands at the point of the path
// under its middle, turned along it; characters off the path are not drawn.
// Answers the point where the stretch ends, where text after the path goes on.
QPointF placeOnPath(const AttributedText& text, int start, int end, const Shaped& whole,
                 const std::shared_ptr<const TextStyle>& style, const AttributedText::TextPath& path, double& along,
                 std::vector<TextRun>& runs) {
  // A textLength of exactly these characters spreads, or stretches, them
  // along the path.
  double stretch = 1, gap = 0, advance = whole.advance;
  const auto fit = std::find_if(text.lengthFits.crbegin(), text.lengthFits.crend(),
                                [&](const AttributedText::LengthFit& f) { return f.begin == start && f.end == end; });
  if (fit != text.lengthFits.crend() && whole.advance > 0) {
    if (fit->stretchGlyphs) stretch = fit->length / whole.advance;
    else if (end - start > 1) gap = (fit->length - whole.advance) / (end - start - 1);
    advance = fit->length;
  }
  // Text on a curve stands where the reference drawings put it: at the
  // curve's parameter when its glyphs sit on the path as shaped, at the
  // distance when they are stretched, spaced or their baseline shifted.
  const bool asShaped = stretch == 1 && style->letterSpacing == 0 && style->baselineShift == 0 &&
                        style->baselineAlignment == 0;
  const PathMeasure measure(path, asShaped && !path.byDistance);
  const double length = measure.length();
  const double uprightCentre = path.vertical ? uprightCentreOnPath(*style) : 0;
  double shiftX = 0, shiftY = 0;
  for (int begin = start; begin < end;) {
    const auto& at = text.positions[begin];
    shiftX += at.dx;
    shiftY += at.dy;
    int stop = begin + 1;
    if (stop < end && text.text[begin].isHighSurrogate()) ++stop;
    PendingRun pending;
    pending.text = text.text.mid(begin, stop - begin);
    pending.shaped = shape(pending.text, *style);
    // The glyph's middle, without the letter spacing after it.
    const double x0 = whole.carets.value(begin - start);
    const double half = (whole.carets.value(stop - start) - x0 - pending.shaped.trailingSpacing) / 2;
    const double middle = along + shiftX + (x0 + half) * stretch + gap * (begin - start);
    if (middle >= 0 && middle <= length && length > 0) {
      const auto [point, angle] = measure.at(middle);
      pending.style = style;
      pending.begin = begin;
      pending.origin = point;
      pending.rotate = angle;
      pending.turn = at.rotate.value_or(0);
      pending.local = QPointF(-half, shiftY);
      // On a vertical line upright characters stand with their centre on
      // the path, their top towards its start.
      if (path.vertical && standsUpright(text, begin)) {
        pending.turn -= 90;
        pending.local = QPointF(uprightCentre, half + shiftY);
      }
      pending.onPath = true;
      pending.stretch = stretch;
      runs.push_back(place(pending, 0));
    }
    begin = stop;
  }
  along += shiftX + advance;
  return measure.at(along).first;
}

// Upright characters of a vertical line go down it by their vertical
// advance, centred across it, their central baseline in the middle of the
// advance. Answers the pen after them.
QPointF placeUpright(const AttributedText& text, int start, int end, const std::shared_ptr<const TextStyle>& style,
                     QPointF pen, std::vector<PendingRun>& chunk) {
  for (int begin = start; begin < end;) {
    const auto& at = text.positions[begin];
    pen += QPointF(at.dx, at.dy);
    int stop = begin + 1;
    if (stop < end && text.text[begin].isHighSurrogate()) ++stop;
    PendingRun pending;
    pending.style = style;
    pending.text = text.text.mid(begin, stop - begin);
    pending.begin = begin;
    pending.origin = pen;
    pending.shaped = shape(pending.text, *style, AttributedText::Vertical::No, {}, Orientation::Upright);
    const double advance = pending.shaped.verticalAdvance;
    pending.local = QPointF(advance / 2 + pending.shaped.central, pending.shaped.advance / 2);
    pending.turn = -90;
    pending.vertical = true;
    chunk.push_back(std::move(pending));
    pen.rx() += advance + style->letterSpacing;
    begin = stop;
  }
  return pen;
}

// A vertical text's positions in the frame its lines are laid out in.
AttributedText inVerticalFrame(const AttributedText& text) {
  AttributedText turned = text;
  for (AttributedText::Position& p : turned.positions) {
    const std::optional<double> x = p.x;
    p.x = p.y;
    p.y = x ? std::optional<double>(-*x) : std::nullopt;
    const double dx = p.dx;
    p.dx = p.dy;
    p.dy = -dx;
  }
  return turned;
}

}  // namespace

std::vector<TextRun> StrokingTextPainter::layout(const AttributedText& source) const {
  std::optional<AttributedText> turned;
  if (source.isVertical()) turned = inVerticalFrame(source);
  const AttributedText& text = turned ? *turned : source;
  std::vector<TextRun> runs;
  std::vector<PendingRun> chunk;
  QPointF pen(0, 0);
  double chunkStart = 0;
  int currentPath = AttributedText::NO_PATH;
  double alongPath = 0;
  const int n = int(text.text.size());
  for (int start = 0; start < n;) {
    const auto& position = text.positions[start];
    if (position.x || position.y) {
      anchorChunk(text, chunk, chunkStart, pen.x(), runs);
      pen = QPointF(position.x.value_or(pen.x()), position.y.value_or(pen.y()));
      chunkStart = pen.x();
    }
    // Shaping the whole stretch keeps kerning across the runs it splits into.
    const int end = shapingEnd(text, start);
    const auto style = text.styles[text.styleIndex[start]];
    QList<int> runEnds;  // of the runs the stretch splits into, within it
    for (int begin = start; begin < end; begin = start + runEnds.last())
      runEnds.append(runEnd(text, begin, end) - start);
    const Shaped stretch = shape(text.text.mid(start, end - start), *style, text.vertical, runEnds);
    const int path = text.pathIndex[start];
    // Characters of a textPath without a path are not drawn, nor do they
    // end the chunk they stand in.
    if (path == AttributedText::HIDDEN) {
      start = end;
      continue;
    }
    if (path != AttributedText::NO_PATH) {
      if (path != currentPath) {
        anchorChunk(text, chunk, chunkStart, pen.x(), runs);
        currentPath = path;
        // An x of the path's first character is a distance along it.
        if (path >= 0) alongPath = text.paths[path].startOffset + position.x.value_or(0);
        if (path >= 0 && style->anchor != TextAnchor::Start)
          alongPath -= style->anchor == TextAnchor::Middle ? stretch.advance / 2 : stretch.advance;
      }
      if (path >= 0) {
        pen = placeOnPath(text, start, end, stretch, style, text.paths[path], alongPath, runs);
        chunkStart = pen.x();
      }
      start = end;
      continue;
    }
    currentPath = AttributedText::NO_PATH;
    if (text.isVertical() && standsUpright(text, start)) {
      pen = placeUpright(text, start, end, style, pen, chunk);
      start = end;
      continue;
    }
    QPointF shift;
    for (int begin = start, part = 0; begin < end; ++part) {
      const auto& at = text.positions[begin];
      shift += QPointF(at.dx, at.dy);
      const int stop = start + runEnds[part];
      PendingRun pending;
      pending.style = text.styles[text.styleIndex[begin]];
      pending.text = text.text.mid(begin, stop - begin);
      pending.begin = begin;
      // The run's left edge within the stretch: the leftmost of its
      // characters' edges, whatever the directions within it.
      const bool entire = begin == start && stop == end;
      double left = entire ? 0 : std::numeric_limits<double>::max();
      for (int i = begin; i < stop && !entire; ++i) left = std::min(left, stretch.cells.value(i - start).left());
      pending.origin = pen + shift + QPointF(left, 0);
      pending.rotate = at.rotate.value_or(0);
      pending.vertical = text.isVertical();
      pending.shaped = entire ? stretch : stretch.parts[part];
      chunk.push_back(std::move(pending));
      begin = stop;
    }
    pen += shift + QPointF(stretch.advance + kerningAcross(text, start, end), 0);
    start = end;
  }
  anchorChunk(text, chunk, chunkStart, pen.x(), runs);
  return runs;
}

void StrokingTextPainter::paint(const TextNode& node, QPainter& painter) const {
  const auto& runs = node.textRuns();
  paintDecorations(runs, painter, TextDecoration::Underline);
  paintDecorations(runs, painter, TextDecoration::Overline);
  paintTextRuns(runs, painter);
  paintDecorations(runs, painter, TextDecoration::LineThrough);
}

namespace {
std::function<QRectF()> measuredOnce(const std::vector<TextRun>& runs) {
  return [&runs, box = std::optional<QRectF>()]() mutable {
    if (!box) box = objectBoundingBox(runs).value_or(QRectF());
    return *box;
  };
}
}  // namespace

void StrokingTextPainter::paintShape(QPainter& painter, const QPainterPath& shape,
                                     const TextPaint& paint, const std::function<QRectF()>& objectBox) {
  auto boxFor = [&](const PaintServer& server) {
    return dynamic_cast<const SolidPaint*>(&server) ? QRectF() : objectBox();
  };
  auto fill = [&] {
    if (!paint.fill) return;
    const auto brush = paint.fill->brush(boxFor(*paint.fill), paint.fillOpacity, painter.combinedTransform());
    if (brush) painter.fillPath(shape, *brush);
  };
  auto stroke = [&] {
    if (!paint.stroke || paint.strokeStyle.width <= 0) return;
    const auto brush = paint.stroke->brush(boxFor(*paint.stroke), paint.strokeOpacity, painter.combinedTransform());
    if (brush) painter.strokePath(shape, paint.strokeStyle.pen(*brush));
  };
  if (paint.strokeFirst) {
    stroke();
    fill();
  } else {
    fill();
    stroke();
  }
}

void StrokingTextPainter::paintTextRuns(const std::vector<TextRun>& runs, QPainter& painter) const {
  const std::function<QRectF()> box = measuredOnce(runs);
  for (const TextRun& run : runs) {
    if (!run.style().visible) continue;
    // Glyphs are filled by their own winding, whatever fill-rule says.
    paintShape(painter, run.layout().outline(), run.style().paint, box);
  }
}

void StrokingTextPainter::paintDecorations(const std::vector<TextRun>& runs, QPainter& painter,
                                           TextDecoration kind) const {
  const std::function<QRectF()> box = measuredOnce(runs);
  for (const TextRun& run : runs) {
    const auto& decoration = run.style().decoration(kind);
    const auto line = run.layout().decoration(kind);
    if (!run.style().visible || !decoration || !line) continue;
    QPainterPath shape;
    shape.addPolygon(*line);
    shape.closeSubpath();
    paintShape(painter, shape, decoration->paint, box);
  }
}

}  // namespace tavu::svg
