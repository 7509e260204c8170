#include "svg/TextBuilder.h"

#include "svg/BridgeContext.h"
#include "svg/BuildSession.h"
#include "svg/FontCache.h"
#include "svg/Limits.h"
#include "svg/Style.h"
#include "svg/SvgNames.h"
#include "svg/TextNode.h"
#include "svg/UserAgent.h"
#include "svg/ValueParsers.h"

#include <QRegularExpression>

namespace tavu::svg {

namespace {

bool preservesSpace(const DomElement& element) {
  for (DomNode n = element; n.isElement(); n = n.parentNode()) {
    const DomElement e = n.toElement();
    const QString value = e.attributeNS(XML_NAMESPACE, QStringLiteral("space"));
    if (!value.isEmpty()) return value == u"preserve";
  }
  return false;
}

QStringList fontFamilies(const QString& value) {
  QStringList families;
  for (QString family : value.split(u',', Qt::SkipEmptyParts)) {
    family = family.trimmed();
    if (family.size() >= 2 && (family.front() == u'\'' || family.front() == u'"')) family = family.mid(1, family.size() - 2);
    if (!family.isEmpty()) families.append(family);
  }
  return families;
}

// A font-stretch value in percent of normal, from its parent's: narrower
// and wider step along the keyword scale. None for an invalid value.
std::optional<int> stretchPercent(const QString& value, int parent) {
  static const QStringList keywords = {"ultra-condensed", "extra-condensed", "condensed",
                                       "semi-condensed",  "normal",          "semi-expanded",
                                       "expanded",        "extra-expanded",  "ultra-expanded"};
  const auto& scale = FontCache::WIDTH_SCALE;
  if (value == u"narrower") {
    const auto narrower = std::find_if(scale.rbegin(), scale.rend(), [&](int w) { return w < parent; });
    return narrower != scale.rend() ? *narrower : scale.front();
  }
  if (value == u"wider") {
    const auto wider = std::find_if(scale.begin(), scale.end(), [&](int w) { return w > parent; });
    return wider != scale.end() ? *wider : scale.back();
  }
  if (value.endsWith(u'%')) {
    bool ok = false;
    const double percent = value.chopped(1).toDouble(&ok);
    return ok && percent > 0 ? std::optional<int>(int(percent)) : std::nullopt;
  }
  const qsizetype keyword = keywords.indexOf(value);
  return keyword >= 0 ? std::optional<int>(scale[keyword]) : std::nullopt;
}

// The stretch of an element, resolved from the outermost ancestor in, since
// it may be relative.
int resolvedStretch(const Style& style) {
  QList<const Style*> chain;
  for (const Style* s = &style; s; s = s->parent())
    if (s->isSpecified(QStringLiteral("font-stretch"))) chain.prepend(s);
  int stretch = 100;
  for (const Style* s : chain)
    stretch = stretchPercent(s->own(QStringLiteral("font-stretch")).trimmed(), stretch).value_or(stretch);
  return stretch;
}

// The width of the face font matching takes for a wanted one: at or below
// normal the nearest narrower face first, then the nearest wider; above
// normal the other way round.
int matchedStretch(const QStringList& families, int wanted) {
  for (const QString& family : families) {
    const QList<int> widths = FontCache::faceWidths(family);
    if (widths.isEmpty()) continue;
    if (wanted <= 100) {
      const auto below = std::find_if(widths.rbegin(), widths.rend(), [&](int w) { return w <= wanted; });
      return below != widths.rend() ? *below : widths.front();
    }
    const auto above = std::find_if(widths.begin(), widths.end(), [&](int w) { return w >= wanted; });
    return above != widths.end() ? *above : widths.back();
  }
  return wanted;
}

// Code point starts within [begin, end).
QList<int> characterStarts(const QString& text, int begin, int end) {
  QList<int> starts;
  for (int i = begin; i < end; ++i)
    if (!text[i].isLowSurrogate()) starts.append(i);
  return starts;
}

// How far a baseline lies above the alphabetic one, in user units; none for
// a value that keeps the parent's (no-change and the like).
std::optional<double> baselineOffset(const QString& baseline, const QFont& font, double size) {
  if (baseline.isEmpty() || baseline == u"auto" || baseline == u"alphabetic" || baseline == u"baseline") return 0;
  const FontCache::Facts facts = FontCache::factsAtSize(font, size);
  const double ascent = facts.ascent, descent = facts.descent;
  if (baseline == u"hanging") return ascent * 0.8;
  if (baseline == u"middle") return facts.xHeight / 2;
  if (baseline == u"central") return (ascent - descent) / 2;
  if (baseline == u"mathematical") return ascent / 2;
  if (baseline == u"text-before-edge" || baseline == u"before-edge") return ascent;
  if (baseline == u"text-after-edge" || baseline == u"after-edge" || baseline == u"ideographic") return -descent;
  return std::nullopt;
}

// The vertical writing mode a style sets, if any.
AttributedText::Vertical verticalMode(const Style& style) {
  static const QHash<QString, AttributedText::Vertical> verticalModes = {
      {"tb", AttributedText::Vertical::XHeightMiddle}, {"tb-rl", AttributedText::Vertical::XHeightMiddle},
      {"vertical-rl", AttributedText::Vertical::Central}, {"vertical-lr", AttributedText::Vertical::Central}};
  return verticalModes.value(style.value(QStringLiteral("writing-mode")).trimmed(), AttributedText::Vertical::No);
}

// Appends raw character data: line ends go, tabs become blanks and, unless
// space is preserved, blanks collapse (also across elements) and leading
// ones go.
void appendSpaced(AttributedText& text, const QString& raw, bool preserve, int style, int path) {
  QString piece;
  for (QChar c : raw) {
    if (text.text.size() + piece.size() >= limits::MAX_TEXT_CHARACTERS) break;
    if (c == u'\n' || c == u'\r') {
      if (preserve) piece.append(u' ');
      continue;
    }
    if (c == u'\t') c = u' ';
    if (!preserve && c == u' ') {
      const QChar before = !piece.isEmpty() ? piece.back() : (text.text.isEmpty() ? QChar(u' ') : text.text.back());
      // A blank right after the characters of a textPath is kept.
      const bool afterPath = piece.isEmpty() && !text.text.isEmpty() && text.pathIndex.back() != path &&
                             text.pathIndex.back() != AttributedText::NO_PATH;
      if (before == u' ' && !afterPath) continue;
    }
    piece.append(c);
  }
  text.append(piece, style, path);
}

// The decoration lines a text-decoration value asks for, none when the
// value is not a list of known keywords.
QList<TextDecoration> decorationLines(const QString& value) {
  static const QHash<QString, std::optional<TextDecoration>> keywords = {
      {"underline", TextDecoration::Underline}, {"overline", TextDecoration::Overline},
      {"line-through", TextDecoration::LineThrough}, {"blink", std::nullopt}};
  QList<TextDecoration> lines;
  for (const QString& word : value.simplified().split(u' ', Qt::SkipEmptyParts)) {
    const auto known = keywords.find(word);
    if (known == keywords.end()) return {};
    if (*known) lines.append(**known);
  }
  return lines;
}

}  // namespace

QFont TextBuilder::font(const Style& style) const {
  QFont font;
  const UserAgent& agent = session_.context().userAgent();
  QStringList families = fontFamilies(style.value(QStringLiteral("font-family")));
  if (families.isEmpty()) families.append(agent.getDefaultFontFamily());
  font.setFamilies(families);
  // Generic families are fontconfig's to resolve, through the style hint.
  static const QHash<QString, QFont::StyleHint> generic = {
      {"serif", QFont::Serif}, {"sans-serif", QFont::SansSerif}, {"monospace", QFont::Monospace},
      {"cursive", QFont::Cursive}, {"fantasy", QFont::Fantasy}};
  for (const QString& family : families)
    if (generic.contains(family)) {
      font.setStyleHint(generic.value(family));
      break;
    }
  // Resolved from the outermost ancestor in, since weights may be relative.
  QList<const Style*> chain;
  for (const Style* s = &style; s; s = s->parent())
    if (s->isSpecified(QStringLiteral("font-weight"))) chain.prepend(s);
  double w = 400;
  for (const Style* s : chain) {
    const QString weight = s->own(QStringLiteral("font-weight")).trimmed();
    try {
      if (weight == u"normal") w = 400;
      else if (weight == u"bold") w = 700;
      else if (weight == u"bolder") w = agent.getBolderFontWeight(float(w));
      else if (weight == u"lighter") w = agent.getLighterFontWeight(float(w));
      else if (const auto n = parseNumber(weight); n && *n >= 1 && *n <= 1000) w = *n;
    } catch (const std::exception&) {
      // an invalid weight is ignored
    }
  }
  font.setWeight(QFont::Weight(int(w)));
  const QString slant = style.value(QStringLiteral("font-style"));
  font.setStyle(slant == u"italic" ? QFont::StyleItalic : slant == u"oblique" ? QFont::StyleOblique : QFont::StyleNormal);
  font.setStretch(matchedStretch(families, resolvedStretch(style)));
  font.setCapitalization(style.value(QStringLiteral("font-variant")) == u"small-caps" ? QFont::SmallCaps
                                                                                      : QFont::MixedCase);
  // A kerning length spaces the letters instead of the font's pairs.
  const QString kerning = style.value(QStringLiteral("kerning")).trimmed();
  font.setKerning(style.value(QStringLiteral("font-kerning")) != u"none" && (kerning.isEmpty() || kerning == u"auto"));
  return font;
}

std::shared_ptr<TextStyle> TextBuilder::textStyle(const Style& style, const TextStyle* parent,
                                                          int depth) {
  auto text = std::make_shared<TextStyle>(parent ? *parent : TextStyle());
  text->font = font(style);
  text->fontSize = session_.fontSize(style);
  text->sizeAdjusted = false;
  // font-size-adjust sizes the face so that its x-height is that share of the size.
  if (const auto adjust = parseNumber(style.value(QStringLiteral("font-size-adjust"))); adjust && *adjust > 0) {
    const double xHeight = FontCache::factsAtSize(text->font, text->fontSize).xHeight;
    if (xHeight > 0) {
      text->fontSize *= *adjust * text->fontSize / xHeight;
      text->sizeAdjusted = true;
    }
  }
  const LengthContext lengths = session_.lengthContext(style);
  auto spacing = [&](const char* name) {
    const auto l = parseLength(style.value(QString::fromLatin1(name)));
    return l ? lengths.toUser(*l, Axis::X) : 0.0;
  };
  text->kerningSpacing = spacing("kerning");
  text->letterSpacing = spacing("letter-spacing") + text->kerningSpacing;
  text->wordSpacing = spacing("word-spacing");
  // A shift moves the characters of a tspan, tref or textPath from their
  // parent's baseline; on the text element itself it means nothing.
  const QString shift = parent ? style.own(QStringLiteral("baseline-shift")) : QString();
  if (shift == u"sub" || shift == u"super") {
    // The font says how far.
    const FontCache::Facts facts = FontCache::factsAtSize(text->font, text->fontSize);
    text->baselineShift += shift == u"super" ? facts.superscript : -facts.subscript;
  } else if (const auto l = parseLength(shift)) {
    text->baselineShift += l->unit == LengthUnit::Percent ? text->fontSize * l->value / 100 : lengths.toUser(*l, Axis::Y);
  }
  QString baseline = style.own(QStringLiteral("alignment-baseline"));
  // Baseline aligns the element's dominant baseline with its parent's, as auto does.
  if (baseline.isEmpty() || baseline == u"auto" || baseline == u"baseline")
    baseline = style.value(QStringLiteral("dominant-baseline"));
  // A vertical line's own baseline is the central one, which auto means there.
  const bool vertical = verticalMode(style) != AttributedText::Vertical::No;
  if (vertical && (baseline.isEmpty() || baseline == u"auto" || baseline == u"baseline")) baseline = "central";
  if (const auto offset = baselineOffset(baseline, text->font, text->fontSize)) {
    const double own = vertical ? *baselineOffset(QStringLiteral("central"), text->font, text->fontSize) : 0;
    text->baselineAlignment = own - *offset;
  }
  const QString anchor = style.value(QStringLiteral("text-anchor"));
  text->direction = style.value(QStringLiteral("direction")) == u"rtl" ? Qt::RightToLeft : Qt::LeftToRight;
  if (style.own(QStringLiteral("unicode-bidi")) == u"bidi-override") text->bidiOverride = true;
  const QString orientation = style.value(QStringLiteral("glyph-orientation-vertical"));
  text->uprightGlyphs = style.value(QStringLiteral("text-orientation")) == u"upright" || orientation == u"0" ||
                        orientation == u"0deg";
  // Right-to-left text starts at its right end.
  const bool rightToLeft = text->direction == Qt::RightToLeft;
  text->anchor = anchor == u"middle"                     ? TextAnchor::Middle
                 : (anchor == u"end") != rightToLeft ? TextAnchor::End
                                                     : TextAnchor::Start;
  text->paint = session_.paints().textPaint(style, depth);
  // Decorations of the text's ancestors reach it too, painted as each says.
  QList<const Style*> declaring{&style};
  if (!parent)
    for (const Style* s = style.parent(); s; s = s->parent()) declaring.prepend(s);
  for (const Style* s : declaring) {
    const QList<TextDecoration> lines = decorationLines(s->own(QStringLiteral("text-decoration")));
    if (lines.isEmpty()) continue;
    // Decorations set above the text element are painted as the text is.
    const TextPaint paint = s == &style || !parent ? text->paint : session_.paints().textPaint(*s, depth);
    const FontCache::Facts facts = s == &style ? FontCache::factsAtSize(text->font, text->fontSize)
                                               : FontCache::factsAtSize(font(*s), session_.fontSize(*s));
    for (TextDecoration kind : lines) {
      const double position = kind == TextDecoration::Underline ? facts.underline
                              : kind == TextDecoration::Overline ? -facts.ascent
                                                                 : facts.lineThrough;
      auto& line = kind == TextDecoration::Underline ? text->underline
                   : kind == TextDecoration::Overline ? text->overline
                                                      : text->lineThrough;
      line = TextDecorationLine{paint, position, facts.lineThickness};
    }
  }
  const QString visibility = style.value(QStringLiteral("visibility"));
  text->visible = visibility != u"hidden" && visibility != u"collapse";
  return text;
}

void TextBuilder::collectText(const DomElement& element, const Style& style, AttributedText& text,
                                      std::shared_ptr<const TextStyle> parentStyle, int depth,
                                      QList<DomElement>& spans, QList<QPair<int, int>>& ranges, int path) {
  if (depth > limits::MAX_ELEMENT_DEPTH) return;
  const auto own = textStyle(style, parentStyle.get(), depth);
  text.styles.append(own);
  const int styleIndex = int(text.styles.size()) - 1;
  const qsizetype spanIndex = spans.size();
  spans.append(element);
  ranges.append({int(text.text.size()), 0});
  const bool preserve = preservesSpace(element);
  for (DomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
    if (child.isText() || child.isCDATASection()) {
      appendSpaced(text, child.nodeValue(), preserve, styleIndex, path);
      continue;
    }
    const DomElement e = child.toElement();
    if (e.isNull() || e.namespaceURI() != SVG_NAMESPACE || !session_.elements().passesConditions(e)) continue;
    const QString name = e.localName();
    if (name != u"tspan" && name != u"a" && name != u"tref" && name != u"textPath") continue;
    const Style* childStyle = session_.newStyle(e, &style);
    if (childStyle->value(QStringLiteral("display")) == u"none") continue;
    if (name == u"tref") {
      // The referenced element's characters, in the tref's own style.
      const DomElement target = session_.referencedElement(e);
      if (target.isNull()) {
        session_.badReference(QStringLiteral("a tref"), hrefOf(e));
        continue;
      }
      text.styles.append(textStyle(*childStyle, own.get(), depth + 1));
      spans.append(e);
      ranges.append({int(text.text.size()), 0});
      appendSpaced(text, target.text(), preservesSpace(e), int(text.styles.size()) - 1, path);
      ranges.last().second = int(text.text.size());
      continue;
    }
    collectText(e, *childStyle, text, own, depth + 1, spans, ranges,
                name == u"textPath" ? textPathIndex(e, *childStyle, text) : path);
  }
  ranges[spanIndex].second = int(text.text.size());
}

int TextBuilder::textPathIndex(const DomElement& textPath, const Style& style, AttributedText& text) {
  DomElement target = session_.referencedElement(textPath);
  // A bare name without '#' is taken for an element of this document, as
  // the reference drawings do; a name with a path or scheme is not.
  const QString href = hrefOf(textPath).trimmed();
  static const QRegularExpression bareName(QStringLiteral("^[A-Za-z_][\\w.-]*$"));
  if (target.isNull() && bareName.match(href).hasMatch()) target = session_.elementById(href);
  // Its own path first; where that is missing or in error, the referenced one.
  std::optional<PathData> data;
  if (textPath.hasAttribute(QStringLiteral("path"))) data = parsePathData(textPath.attribute(QStringLiteral("path")));
  const bool referenced = (!data || data->path.isEmpty()) && !target.isNull() && target.namespaceURI() == SVG_NAMESPACE;
  if (referenced) data = session_.shapes().shapeGeometry(target, *session_.treeStyle(target));
  if (!data || data->path.isEmpty()) {
    session_.badReference(QStringLiteral("a textPath"), hrefOf(textPath));
    return AttributedText::HIDDEN;
  }
  QPainterPath path = data->path;
  if (referenced) {
    if (const auto transform = parseTransform(target.attribute(QStringLiteral("transform")))) path = transform->map(path);
  }
  QList<int> arcs = data->ellipticalArcCurves;
  // On the right side the text runs along the path reversed.
  const bool right = textPath.attribute(QStringLiteral("side")).trimmed() == u"right";
  if (right) {
    path = path.toReversed();
    for (int& arc : arcs) arc = path.elementCount() - 2 - arc;
    std::sort(arcs.begin(), arcs.end());
  }
  // The reference drawings of a textPath with a path or a side of its own
  // put its characters at their distance along the curves.
  AttributedText::TextPath entry{path, 0, arcs, right || textPath.hasAttribute(QStringLiteral("path")),
                                 verticalMode(style) != AttributedText::Vertical::No};
  if (const auto offset = parseLength(textPath.attribute(QStringLiteral("startOffset")))) {
    entry.startOffset = offset->unit == LengthUnit::Percent ? path.length() * offset->value / 100
                                                             : session_.lengthContext(style).toUser(*offset, Axis::X);
  }
  text.paths.append(entry);
  return int(text.paths.size()) - 1;
}

std::unique_ptr<GraphicsNode> TextBuilder::buildText(const DomElement& element, const Style& style,
                                                             int depth) {
  AttributedText text;
  QList<DomElement> spans;
  QList<QPair<int, int>> ranges;
  collectText(element, style, text, nullptr, depth, spans, ranges);
  // Text on a path follows the path, whatever the writing mode.
  if (std::all_of(text.pathIndex.cbegin(), text.pathIndex.cend(),
                  [](int path) { return path == AttributedText::NO_PATH; }))
    text.vertical = verticalMode(style);
  // Trailing blanks go, as leading ones went while collecting.
  if (!preservesSpace(element)) {
    while (!text.text.isEmpty() && text.text.back() == u' ') {
      text.text.chop(1);
      text.positions.removeLast();
      text.styleIndex.removeLast();
      text.pathIndex.removeLast();
    }
  }
  const int n = int(text.text.size());
  // What a tref brings is a copy of another element's text.
  int copied = 0;
  for (qsizetype s = 0; s < spans.size(); ++s)
    if (spans[s].localName() == u"tref") copied += std::min(ranges[s].second, n) - std::min(ranges[s].first, n);
  if (n == 0 || !session_.takeCharacters(n, copied)) return nullptr;
  // Position lists apply outermost first, so inner elements override.
  for (qsizetype s = 0; s < spans.size(); ++s) {
    const DomElement& span = spans[s];
    const int begin = ranges[s].first, end = std::min(ranges[s].second, n);
    if (begin >= end) continue;
    const Style* spanStyle = session_.newStyle(span, &style);
    const LengthContext lengths = session_.lengthContext(*spanStyle);
    if (const auto length = parseLength(span.attribute(QStringLiteral("textLength")))) {
      const double user = lengths.toUser(*length, Axis::X);
      if (user >= 0)
        text.lengthFits.append(
            {begin, end, user, span.attribute(QStringLiteral("lengthAdjust")) == u"spacingAndGlyphs"});
    }
    // A textPath places its characters by the path alone.
    if (span.localName() == u"textPath") continue;
    const QList<int> starts = characterStarts(text.text, begin, end);
    auto lengthsOf = [&](const char* name, Axis axis) {
      QList<double> values;
      for (const QString& word : splitList(span.attribute(QString::fromLatin1(name)))) {
        const auto l = parseLength(word);
        if (!l) break;
        values.append(lengths.toUser(*l, axis));
      }
      return values;
    };
    const auto xs = lengthsOf("x", Axis::X), ys = lengthsOf("y", Axis::Y);
    const auto dxs = lengthsOf("dx", Axis::X), dys = lengthsOf("dy", Axis::Y);
    QList<double> rotates;
    for (const QString& word : splitList(span.attribute(QStringLiteral("rotate")))) {
      const auto r = parseNumber(word);
      if (!r) break;
      rotates.append(*r);
    }
    for (qsizetype k = 0; k < starts.size(); ++k) {
      auto& p = text.positions[starts[k]];
      if (k < xs.size()) p.x = xs[k];
      if (k < ys.size()) p.y = ys[k];
      if (k < dxs.size()) p.dx = dxs[k];
      if (k < dys.size()) p.dy = dys[k];
      if (!rotates.isEmpty()) p.rotate = rotates[std::min(k, rotates.size() - 1)];
    }
  }
  // Sideways glyphs of a tb line stretched to a length stand across it on
  // their central baseline, as the reference drawings have it.
  if (text.vertical == AttributedText::Vertical::XHeightMiddle &&
      std::any_of(text.lengthFits.cbegin(), text.lengthFits.cend(),
                  [](const AttributedText::LengthFit& fit) { return fit.stretchGlyphs; }))
    text.vertical = AttributedText::Vertical::Central;
  return std::make_unique<TextNode>(text, session_.context().textPainter());
}

}  // namespace tavu::svg
