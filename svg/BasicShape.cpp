#include "svg/BasicShape.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace tavu::svg {

namespace {

const QRegularExpression& shapeSyntax() {
  static const QRegularExpression syntax(QStringLiteral(R"(^\s*(circle|ellipse)\(([^)]*)\)\s*([a-z-]*)\s*$)"));
  return syntax;
}

std::optional<QRectF> referenceBox(const QString& name, const ReferenceBoxes& boxes) {
  // Elements without a CSS layout box use their fill box for the CSS boxes.
  if (name.isEmpty() || name == u"fill-box" || name == u"content-box" || name == u"padding-box" ||
      name == u"border-box" || name == u"margin-box")
    return boxes.fill;
  if (name == u"stroke-box") return boxes.stroke;
  if (name == u"view-box") return boxes.view;
  return std::nullopt;
}

// A position coordinate: a keyword, or a length or percentage of the box's side.
std::optional<double> positionCoordinate(const QString& word, Axis axis, const LengthContext& lengths) {
  const double side = axis == Axis::X ? lengths.viewport.width() : lengths.viewport.height();
  if (word == u"center") return side / 2;
  if (word == (axis == Axis::X ? u"left" : u"top")) return 0.0;
  if (word == (axis == Axis::X ? u"right" : u"bottom")) return side;
  const auto length = parseLength(word);
  if (!length) return std::nullopt;
  return lengths.toUser(*length, axis);
}

// "at x y", "at x", or nothing for the centre; relative to the box's corner.
std::optional<QPointF> position(const QStringList& words, const LengthContext& lengths) {
  if (words.isEmpty()) return QPointF(lengths.viewport.width() / 2, lengths.viewport.height() / 2);
  if (words.size() > 2) return std::nullopt;
  QString x = words[0], y = words.value(1, QStringLiteral("center"));
  if (words.size() == 1 && (x == u"top" || x == u"bottom")) std::swap(x, y);
  if (words.size() == 2 && (x == u"top" || x == u"bottom" || y == u"left" || y == u"right")) std::swap(x, y);
  const auto px = positionCoordinate(x, Axis::X, lengths), py = positionCoordinate(y, Axis::Y, lengths);
  if (!px || !py) return std::nullopt;
  return QPointF(*px, *py);
}

// A radius along an axis: closest-side (the default), farthest-side or a length.
std::optional<double> radius(const QString& word, Axis axis, const QPointF& centre, const LengthContext& lengths) {
  const QSizeF box = lengths.viewport;
  const double toLeft = centre.x(), toRight = box.width() - centre.x();
  const double toTop = centre.y(), toBottom = box.height() - centre.y();
  const double x[] = {std::abs(toLeft), std::abs(toRight)}, y[] = {std::abs(toTop), std::abs(toBottom)};
  auto side = [&](bool closest) {
    auto pick = [closest](const double* pair) { return closest ? std::min(pair[0], pair[1]) : std::max(pair[0], pair[1]); };
    if (axis == Axis::X) return pick(x);
    if (axis == Axis::Y) return pick(y);
    return closest ? std::min(pick(x), pick(y)) : std::max(pick(x), pick(y));
  };
  if (word.isEmpty() || word == u"closest-side") return side(true);
  if (word == u"farthest-side") return side(false);
  const auto length = parseLength(word);
  if (!length || length->value < 0) return std::nullopt;
  return lengths.toUser(*length, axis);
}

}  // namespace

bool isBasicShape(QStringView value) { return shapeSyntax().match(value).hasMatch(); }

std::optional<QPainterPath> basicShapePath(QStringView value, const ReferenceBoxes& boxes,
                                           const LengthContext& lengths) {
  const auto match = shapeSyntax().match(value);
  if (!match.hasMatch()) return std::nullopt;
  const auto box = referenceBox(match.captured(3), boxes);
  if (!box) return std::nullopt;
  LengthContext inBox = lengths;
  inBox.viewport = box->size();
  const bool circle = match.captured(1) == u"circle";
  QStringList words = match.captured(2).simplified().split(u' ', Qt::SkipEmptyParts);
  const qsizetype at = words.indexOf(QStringLiteral("at"));
  const QStringList radii = at < 0 ? words : words.mid(0, at);
  const auto centre = position(at < 0 ? QStringList() : words.mid(at + 1), inBox);
  if (!centre || radii.size() > (circle ? 1 : 2) || (!circle && radii.size() == 1)) return std::nullopt;
  const auto rx = radius(radii.value(0), circle ? Axis::Diagonal : Axis::X, *centre, inBox);
  const auto ry = circle ? rx : radius(radii.value(1), Axis::Y, *centre, inBox);
  if (!rx || !ry) return std::nullopt;
  QPainterPath path;
  path.addEllipse(*centre + box->topLeft(), *rx, *ry);
  return path;
}

}  // namespace tavu::svg
