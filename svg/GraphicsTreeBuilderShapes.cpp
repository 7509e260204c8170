// Shapes, markers, paint servers, clip paths and masks.
#include "svg/BridgeContext.h"
#include "svg/ClipPath.h"
#include "svg/CompositeNode.h"
#include "svg/GradientPaint.h"
#include "svg/GraphicsTreeBuilder.h"
#include "svg/Limits.h"
#include "svg/Mask.h"
#include "svg/PatternPaint.h"
#include "svg/ShapeNode.h"
#include "svg/Style.h"
#include "svg/SvgNames.h"
#include "svg/ValueParsers.h"
#include "svg/ViewBox.h"

#include <cmath>

namespace tavu::svg {

namespace {

constexpr double KAPPA = 0.5522847498307936;  // quarter circle as a cubic

// An ellipse from its rightmost point, clockwise on screen, as SVG draws it.
void addEllipse(QPainterPath& path, double cx, double cy, double rx, double ry) {
  path.moveTo(cx + rx, cy);
  path.cubicTo(cx + rx, cy + ry * KAPPA, cx + rx * KAPPA, cy + ry, cx, cy + ry);
  path.cubicTo(cx - rx * KAPPA, cy + ry, cx - rx, cy + ry * KAPPA, cx - rx, cy);
  path.cubicTo(cx - rx, cy - ry * KAPPA, cx - rx * KAPPA, cy - ry, cx, cy - ry);
  path.cubicTo(cx + rx * KAPPA, cy - ry, cx + rx, cy - ry * KAPPA, cx + rx, cy);
  path.closeSubpath();
}

void addRoundedRect(QPainterPath& path, const QRectF& r, double rx, double ry) {
  const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
  const double kx = rx * (1 - KAPPA), ky = ry * (1 - KAPPA);
  path.moveTo(x + rx, y);
  path.lineTo(x + w - rx, y);
  path.cubicTo(x + w - kx, y, x + w, y + ky, x + w, y + ry);
  path.lineTo(x + w, y + h - ry);
  path.cubicTo(x + w, y + h - ky, x + w - kx, y + h, x + w - rx, y + h);
  path.lineTo(x + rx, y + h);
  path.cubicTo(x + kx, y + h, x, y + h - ky, x, y + h - ry);
  path.lineTo(x, y + ry);
  path.cubicTo(x, y + ky, x + kx, y, x + rx, y);
  path.closeSubpath();
}

double opacityValue(const QString& text) {
  const auto value = parseNumberOrPercent(text);
  return value ? std::clamp(*value, 0.0, 1.0) : 1.0;
}

double angleOf(const QPointF& d) { return std::atan2(d.y(), d.x()) * 180.0 / M_PI; }

// The bisector of the directions into and out of a vertex.
double bisector(const QPointF& in, const QPointF& out) {
  if (in.isNull() && out.isNull()) return 0;
  if (in.isNull()) return angleOf(out);
  if (out.isNull()) return angleOf(in);
  const double a = angleOf(in), b = angleOf(out);
  double half = (b - a) / 2;
  if (std::abs(b - a) > 180) half -= 180;
  return a + half;
}

struct Vertex {
  QPointF point;
  double angle;
};

QList<Vertex> markerVertices(const QList<PathSegment>& segments) {
  QList<Vertex> vertices;
  QPointF subpathStartDirection;
  qsizetype subpathStartVertex = -1;
  for (qsizetype i = 0; i < segments.size(); ++i) {
    const PathSegment& s = segments[i];
    const PathSegment* next = i + 1 < segments.size() ? &segments[i + 1] : nullptr;
    const bool nextDraws = next && next->kind != PathSegment::Kind::Move;
    if (s.kind == PathSegment::Kind::Move) {
      subpathStartDirection = nextDraws ? next->startDirection : QPointF();
      subpathStartVertex = vertices.size();
      vertices.append({s.start, angleOf(subpathStartDirection)});
      continue;
    }
    QPointF in = s.endDirection;
    if (in.isNull() && i > 0) in = segments[i - 1].endDirection;
    if (s.kind == PathSegment::Kind::Close) {
      // The closing vertex joins the last segment to the first.
      vertices.append({s.end, bisector(in, subpathStartDirection)});
      if (subpathStartVertex >= 0) vertices[subpathStartVertex].angle = bisector(in, subpathStartDirection);
      continue;
    }
    vertices.append({s.end, nextDraws ? bisector(in, next->startDirection) : angleOf(in)});
  }
  return vertices;
}

// The three painting steps in order; an invalid list is the normal order.
QStringList paintOrder(const Style& style) {
  const QStringList normal{"fill", "stroke", "markers"};
  const QStringList words = style.value(QStringLiteral("paint-order")).simplified().split(u' ', Qt::SkipEmptyParts);
  QStringList order;
  for (const QString& word : words) {
    if (!normal.contains(word) || order.contains(word)) return normal;
    order.append(word);
  }
  for (const QString& step : normal)
    if (!order.contains(step)) order.append(step);
  return order;
}

// Marker segments of a basic shape's outline: each subpath that returns to
// its start is closed, as the equivalent path data would be.
PathData segmentsOf(const QPainterPath& path) {
  PathData data;
  data.path = path;
  QPointF start, current;
  auto closeIfBack = [&](qsizetype i) {
    if (data.segments.isEmpty() || current != start) return;
    PathSegment& last = data.segments.last();
    const QPainterPath::Element& e = path.elementAt(i);
    if (e.isLineTo() && last.kind == PathSegment::Kind::Draw) last.kind = PathSegment::Kind::Close;
    else if (last.kind == PathSegment::Kind::Draw) data.segments.append({PathSegment::Kind::Close, start, start, {}, {}});
  };
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element& e = path.elementAt(i);
    if (e.isMoveTo()) {
      if (i > 0) closeIfBack(i - 1);
      start = current = e;
      data.segments.append({PathSegment::Kind::Move, start, start, {}, {}});
    } else if (e.isLineTo()) {
      data.segments.append({PathSegment::Kind::Draw, current, e, QPointF(e) - current, QPointF(e) - current});
      current = e;
    } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
      const QPointF c1 = e, c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
      data.segments.append({PathSegment::Kind::Draw, current, end, c1 - current, end - c2});
      current = end;
      i += 2;
    }
  }
  if (path.elementCount() > 0) closeIfBack(path.elementCount() - 1);
  return data;
}

// An angle with its unit (deg, rad, grad, turn), in degrees.
std::optional<double> parseAngle(const QString& text) {
  static const struct {
    const char16_t* unit;
    double degrees;
  } units[] = {{u"deg", 1}, {u"grad", 0.9}, {u"rad", 180 / M_PI}, {u"turn", 360}};
  for (const auto& u : units) {
    if (text.endsWith(QStringView(u.unit))) {
      const auto value = parseNumber(QStringView(text).chopped(qsizetype(std::char_traits<char16_t>::length(u.unit))));
      if (value) return *value * u.degrees;
      return std::nullopt;
    }
  }
  return parseNumber(text);
}

}  // namespace

std::optional<PathData> GraphicsTreeBuilder::shapeGeometry(const QDomElement& element,
                                                           const Style& style) const {
  const QString name = element.localName();
  auto len = [&](const char* attribute, Axis axis, double fallback = 0) {
    return length(element, attribute, style, axis, fallback);
  };
  PathData data;
  if (name == u"path") return parsePathData(element.attribute(QStringLiteral("d")));
  if (name == u"rect") {
    const double w = len("width", Axis::X), h = len("height", Axis::Y);
    if (w <= 0 || h <= 0) return std::nullopt;
    const bool hasRx = element.hasAttribute(QStringLiteral("rx")) && len("rx", Axis::X, -1) >= 0;
    const bool hasRy = element.hasAttribute(QStringLiteral("ry")) && len("ry", Axis::Y, -1) >= 0;
    double rx = hasRx ? len("rx", Axis::X) : 0, ry = hasRy ? len("ry", Axis::Y) : 0;
    if (hasRx && !hasRy) ry = rx;
    if (hasRy && !hasRx) rx = ry;
    rx = std::min(rx, w / 2);
    ry = std::min(ry, h / 2);
    const QRectF rect(len("x", Axis::X), len("y", Axis::Y), w, h);
    if (rx > 0 && ry > 0) addRoundedRect(data.path, rect, rx, ry);
    else data.path.addRect(rect);
    return data;
  }
  if (name == u"circle" || name == u"ellipse") {
    double rx = 0, ry = 0;
    if (name == u"circle") {
      rx = ry = len("r", Axis::Diagonal);
    } else {
      rx = len("rx", Axis::X, -1), ry = len("ry", Axis::Y, -1);
      // A missing, negative or "auto" radius takes the other one.
      const bool autoRx = rx < 0, autoRy = ry < 0;
      if (autoRx && !autoRy) rx = ry;
      if (autoRy && !autoRx) ry = rx;
    }
    if (rx <= 0 || ry <= 0) return std::nullopt;
    addEllipse(data.path, len("cx", Axis::X), len("cy", Axis::Y), rx, ry);
    return data;
  }
  if (name == u"line") {
    return polylineData({QPointF(len("x1", Axis::X), len("y1", Axis::Y)),
                         QPointF(len("x2", Axis::X), len("y2", Axis::Y))},
                        false);
  }
  if (name == u"polyline" || name == u"polygon") {
    // A list cut short by an error keeps its points up to there.
    QList<QPointF> points;
    const QStringList words = splitList(element.attribute(QStringLiteral("points")));
    QList<double> numbers;
    for (const QString& word : words) {
      const auto number = parseNumberList(word);
      if (!number) break;
      numbers.append(*number);
    }
    for (qsizetype i = 0; i + 1 < numbers.size(); i += 2) points.append(QPointF(numbers[i], numbers[i + 1]));
    if (points.size() < 2) return std::nullopt;
    return polylineData(points, name == u"polygon");
  }
  return std::nullopt;
}

std::unique_ptr<GraphicsNode> GraphicsTreeBuilder::buildShape(const QDomElement& element, const Style& style,
                                                              int depth) {
  const auto data = shapeGeometry(element, style);
  if (!data || data->path.isEmpty()) return nullptr;
  auto shape = std::make_unique<ShapeNode>(data->path);
  applyPaint(*shape, style, depth);
  const QString visibility = style.value(QStringLiteral("visibility"));
  shape->setVisible(visibility != u"hidden" && visibility != u"collapse");
  if (!clipContent_) {
    contextPaints_.append({paintServer(style.value(QStringLiteral("fill")), style, depth),
                           paintServer(style.value(QStringLiteral("stroke")), style, depth)});
    const PathData withSegments = data->segments.isEmpty() ? segmentsOf(data->path) : *data;
    if (auto markers = buildMarkers(withSegments, style, strokeStyle(style).width, depth))
      shape->setMarkers(std::move(markers));
    contextPaints_.removeLast();
  }
  return shape;
}

StrokeStyle GraphicsTreeBuilder::strokeStyle(const Style& style) const {
  StrokeStyle stroke;
  const LengthContext lengths = lengthContext(style);
  // A negative width is an error and leaves the default.
  if (const auto width = parseLength(style.value(QStringLiteral("stroke-width"))); width && width->value >= 0)
    stroke.width = lengths.toUser(*width, Axis::Diagonal);
  const QString cap = style.value(QStringLiteral("stroke-linecap"));
  stroke.cap = cap == u"round" ? Qt::RoundCap : cap == u"square" ? Qt::SquareCap : Qt::FlatCap;
  const QString join = style.value(QStringLiteral("stroke-linejoin"));
  stroke.join = join == u"round" ? Qt::RoundJoin : join == u"bevel" ? Qt::BevelJoin : Qt::SvgMiterJoin;
  if (join == u"miter-clip" || join == u"arcs") stroke.join = Qt::MiterJoin;
  if (const auto limit = parseNumber(style.value(QStringLiteral("stroke-miterlimit"))); limit && *limit >= 1)
    stroke.miterLimit = *limit;
  const QString dashes = style.value(QStringLiteral("stroke-dasharray"));
  if (dashes != u"none") {
    QList<double> values;
    bool valid = true;
    double sum = 0;
    for (const QString& word : splitList(dashes)) {
      const auto l = parseLength(word);
      if (!l || l->value < 0) {
        valid = false;
        break;
      }
      values.append(lengths.toUser(*l, Axis::Diagonal));
      sum += values.last();
    }
    if (valid && sum > 0) {
      if (values.size() % 2 == 1) values += values;
      stroke.dashes = values;
      if (const auto offset = parseLength(style.value(QStringLiteral("stroke-dashoffset"))))
        stroke.dashOffset = lengths.toUser(*offset, Axis::Diagonal);
    }
  }
  return stroke;
}

void GraphicsTreeBuilder::applyPaint(ShapeNode& shape, const Style& style, int depth) {
  if (clipContent_) {
    const Qt::FillRule rule = style.value(QStringLiteral("clip-rule")) == u"evenodd" ? Qt::OddEvenFill : Qt::WindingFill;
    shape.setFill(std::make_shared<SolidPaint>(Qt::black), 1, rule);
    return;
  }
  const TextPaint paint = textPaint(style, depth);
  shape.setFill(paint.fill, paint.fillOpacity, paint.fillRule);
  shape.setStroke(paint.stroke, paint.strokeOpacity, paint.strokeStyle);
  const QStringList order = paintOrder(style);
  shape.setPaintOrder(order.indexOf(QStringLiteral("stroke")) < order.indexOf(QStringLiteral("fill")),
                      order.front() == u"markers");
}

namespace {
bool isPaint(const QString& value) {
  const QString t = value.trimmed();
  return t == u"none" || t == u"currentColor" || t == u"context-fill" || t == u"context-stroke" ||
         t.startsWith(u"url(") || parseColor(t).has_value();
}
}  // namespace

QString GraphicsTreeBuilder::paintValue(const Style& style, const QString& property) const {
  // A value that is no paint is ignored, as CSS ignores it: the inherited one holds.
  for (const Style* s = &style; s; s = s->parent()) {
    if (!s->isSpecified(property)) continue;
    const QString own = s->own(property);
    if (isPaint(own)) return own;
  }
  return Style::initialValue(property);
}

TextPaint GraphicsTreeBuilder::textPaint(const Style& style, int depth) {
  TextPaint paint;
  paint.fill = paintServer(paintValue(style, QStringLiteral("fill")), style, depth);
  paint.fillOpacity = opacityValue(style.value(QStringLiteral("fill-opacity")));
  paint.fillRule = style.value(QStringLiteral("fill-rule")) == u"evenodd" ? Qt::OddEvenFill : Qt::WindingFill;
  paint.stroke = paintServer(paintValue(style, QStringLiteral("stroke")), style, depth);
  paint.strokeOpacity = opacityValue(style.value(QStringLiteral("stroke-opacity")));
  paint.strokeStyle = strokeStyle(style);
  const QStringList order = paintOrder(style);
  paint.strokeFirst = order.indexOf(QStringLiteral("stroke")) < order.indexOf(QStringLiteral("fill"));
  return paint;
}

std::shared_ptr<const PaintServer> GraphicsTreeBuilder::paintServer(const QString& value, const Style& style,
                                                                     int depth) {
  const QString text = value.trimmed();
  if (text.isEmpty() || text == u"none") return nullptr;
  if (text == u"context-fill" || text == u"context-stroke") {
    if (contextPaints_.isEmpty()) return nullptr;
    return text == u"context-fill" ? contextPaints_.last().fill : contextPaints_.last().stroke;
  }
  if (text == u"currentColor") {
    const auto color = parseColor(style.value(QStringLiteral("color")));
    return std::make_shared<SolidPaint>(color.value_or(QColor(Qt::black)));
  }
  if (text.startsWith(u"url(")) {
    const qsizetype close = text.indexOf(u')');
    const QDomElement target = elementById(referencedId(text));
    if (!target.isNull()) {
      if (auto server = referencedPaint(target, depth)) return server;
    }
    const QString fallback = close >= 0 ? text.mid(close + 1).trimmed() : QString();
    if (fallback.isEmpty()) return nullptr;
    return paintServer(fallback, style, depth);
  }
  if (const auto color = parseColor(text)) return std::make_shared<SolidPaint>(*color);
  return nullptr;
}

std::shared_ptr<const PaintServer> GraphicsTreeBuilder::referencedPaint(const QDomElement& element, int depth) {
  const void* key = domKey(element);
  if (paints_.contains(key)) return paints_.value(key);
  std::shared_ptr<const PaintServer> server;
  const QString name = element.localName();
  if (element.namespaceURI() != SVG_NAMESPACE) return nullptr;
  if (name == u"linearGradient" || name == u"radialGradient") server = buildGradient(element);
  else if (name == u"pattern") server = buildPattern(element, depth);
  else return nullptr;
  paints_.insert(key, server);
  return server;
}

namespace {

// Follows a gradient's or pattern's href chain, nearest first, through
// elements of the same family only.
QList<QDomElement> hrefChain(const QDomElement& start, const std::function<QDomElement(const QString&)>& byId) {
  const bool gradient = start.localName() != u"pattern";
  QList<QDomElement> chain{start};
  QDomElement current = start;
  while (chain.size() < limits::MAX_REFERENCE_DEPTH) {
    const QDomElement next = byId(referencedId(hrefOf(current)));
    if (next.isNull() || chain.contains(next) || next.namespaceURI() != SVG_NAMESPACE) break;
    const QString name = next.localName();
    if (gradient ? name != u"linearGradient" && name != u"radialGradient" : name != u"pattern") break;
    chain.append(next);
    current = next;
  }
  return chain;
}

QString inheritedAttribute(const QList<QDomElement>& chain, const QString& name, const QStringList& kinds = {}) {
  for (const QDomElement& e : chain) {
    if (!kinds.isEmpty() && !kinds.contains(e.localName())) continue;
    if (e.hasAttribute(name)) return e.attribute(name);
  }
  return {};
}

}  // namespace

std::shared_ptr<const PaintServer> GraphicsTreeBuilder::buildGradient(const QDomElement& element) {
  const auto chain = hrefChain(element, [this](const QString& id) { return elementById(id); });
  auto attribute = [&](const char* name) { return inheritedAttribute(chain, QString::fromLatin1(name)); };
  auto sameKind = [&](const char* name) {
    return inheritedAttribute(chain, QString::fromLatin1(name), {element.localName()});
  };
  const bool objectBox = attribute("gradientUnits") != u"userSpaceOnUse";
  // Stops come from the first gradient of the chain that has any.
  QGradientStops stops;
  for (const QDomElement& e : chain) {
    if (e.localName() != u"linearGradient" && e.localName() != u"radialGradient") break;
    double last = 0;
    for (QDomElement stop = e.firstChildElement(); !stop.isNull(); stop = stop.nextSiblingElement()) {
      if (!isSvgElement(stop, u"stop")) continue;
      const Style* style = treeStyle(stop);
      double offset = parseNumberOrPercent(stop.attribute(QStringLiteral("offset"))).value_or(0);
      offset = std::clamp(offset, 0.0, 1.0);
      offset = std::max(offset, last);
      last = offset;
      QString colorText = style->value(QStringLiteral("stop-color"));
      QColor color = colorText == u"currentColor"
                         ? parseColor(style->value(QStringLiteral("color"))).value_or(QColor(Qt::black))
                         : parseColor(colorText).value_or(QColor(Qt::black));
      color.setAlphaF(float(color.alphaF() * opacityValue(style->value(QStringLiteral("stop-opacity")))));
      // Qt keeps one colour per offset: nudge equal offsets apart.
      if (!stops.isEmpty() && offset <= stops.last().first) offset = std::min(1.0, stops.last().first + 1e-7);
      if (!stops.isEmpty() && offset <= stops.last().first) stops.last().second = color;
      else stops.append({offset, color});
    }
    if (!stops.isEmpty()) break;
  }
  if (stops.isEmpty()) return nullptr;
  const Style* style = treeStyle(element);
  auto coordinate = [&](const char* name, Axis axis, double fallback) {
    const QString text = sameKind(name);
    if (text.isEmpty()) return fallback;
    if (objectBox) return parseNumberOrPercent(text).value_or(fallback);
    const auto l = parseLength(text);
    return l ? lengthContext(*style).toUser(*l, axis) : fallback;
  };
  std::shared_ptr<GradientPaint> gradient;
  auto fraction = [&](double f, Axis axis) {
    return objectBox ? f : lengthContext(*style).toUser({f * 100, LengthUnit::Percent}, axis);
  };
  if (element.localName() == u"linearGradient") {
    GradientPaint::Linear linear{coordinate("x1", Axis::X, 0), coordinate("y1", Axis::Y, 0),
                                 coordinate("x2", Axis::X, fraction(1, Axis::X)), coordinate("y2", Axis::Y, 0)};
    gradient = std::make_shared<GradientPaint>(linear, stops);
  } else {
    GradientPaint::Radial radial;
    radial.cx = coordinate("cx", Axis::X, fraction(0.5, Axis::X));
    radial.cy = coordinate("cy", Axis::Y, fraction(0.5, Axis::Y));
    radial.r = coordinate("r", Axis::Diagonal, fraction(0.5, Axis::Diagonal));
    radial.fx = coordinate("fx", Axis::X, radial.cx);
    radial.fy = coordinate("fy", Axis::Y, radial.cy);
    radial.fr = coordinate("fr", Axis::Diagonal, 0);
    gradient = std::make_shared<GradientPaint>(radial, stops);
  }
  gradient->setObjectBoundingBox(objectBox);
  if (const auto transform = parseTransform(attribute("gradientTransform"))) gradient->setTransform(*transform);
  const QString spread = attribute("spreadMethod");
  gradient->setSpread(spread == u"reflect" ? QGradient::ReflectSpread
                      : spread == u"repeat" ? QGradient::RepeatSpread
                                            : QGradient::PadSpread);
  return gradient;
}

std::shared_ptr<const PaintServer> GraphicsTreeBuilder::buildPattern(const QDomElement& element, int depth) {
  const auto chain = hrefChain(element, [this](const QString& id) { return elementById(id); });
  auto attribute = [&](const char* name) { return inheritedAttribute(chain, QString::fromLatin1(name), {"pattern"}); };
  PatternPaint::Geometry geometry;
  geometry.objectBoundingBox = attribute("patternUnits") != u"userSpaceOnUse";
  geometry.contentObjectBoundingBox = attribute("patternContentUnits") == u"objectBoundingBox";
  if (const auto transform = parseTransform(attribute("patternTransform"))) geometry.transform = *transform;
  geometry.viewBox = ViewBox::parse(attribute("viewBox"));
  geometry.aspect = PreserveAspectRatio::parse(attribute("preserveAspectRatio"));
  const Style* style = treeStyle(element);
  auto coordinate = [&](const char* name, Axis axis) {
    const QString text = attribute(name);
    if (geometry.objectBoundingBox) return parseNumberOrPercent(text).value_or(0);
    const auto l = parseLength(text);
    return l ? lengthContext(*style).toUser(*l, axis) : 0.0;
  };
  geometry.tile = QRectF(coordinate("x", Axis::X), coordinate("y", Axis::Y), coordinate("width", Axis::X),
                         coordinate("height", Axis::Y));
  if (geometry.tile.width() <= 0 || geometry.tile.height() <= 0) return nullptr;
  QDomElement source;
  for (const QDomElement& e : chain) {
    if (e.localName() != u"pattern") break;
    if (!e.firstChildElement().isNull()) {
      source = e;
      break;
    }
  }
  auto content = std::make_unique<CompositeNode>();
  if (!source.isNull() && enter(source)) {
    ++instanceDepth_;
    buildChildren(source, treeStyle(source), *content, depth);
    --instanceDepth_;
    leave(source);
  }
  return std::make_shared<PatternPaint>(std::move(content), geometry);
}

QDomElement GraphicsTreeBuilder::effectElement(const QString& value, const char16_t* kind, bool* broken) const {
  if (value.isEmpty() || value == u"none") return {};
  const QDomElement element = elementById(referencedId(value));
  if (element.isNull() || !isSvgElement(element, kind)) {
    // A reference to an element of another kind hides the element.
    *broken = !element.isNull();
    return {};
  }
  return element;
}

std::shared_ptr<const ClipPath> GraphicsTreeBuilder::clipPath(const QString& value, int depth, bool* broken) {
  const QDomElement element = effectElement(value, u"clipPath", broken);
  if (element.isNull()) return nullptr;
  const void* key = domKey(element);
  if (clips_.contains(key)) return clips_.value(key);
  if (!enter(element)) return nullptr;  // a reference back into itself is ignored
  const Style* style = treeStyle(element);
  auto content = std::make_unique<CompositeNode>();
  const bool wasClip = clipContent_;
  clipContent_ = true;
  ++instanceDepth_;
  for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
    static const QSet<QString> allowed = {"rect", "circle", "ellipse", "line", "polyline", "polygon",
                                          "path", "text", "use"};
    if (!allowed.contains(child.localName())) continue;
    // A use in a clip may only stand for a shape or a text.
    if (child.localName() == u"use") {
      const QString target = referencedElement(child).localName();
      if (target == u"use" || !allowed.contains(target)) continue;
    }
    auto node = buildElement(child, style, depth + 1);
    if (!node) continue;
    // Each child may clip itself further.
    bool childBroken = false;
    clipContent_ = false;
    const Style* childStyle = treeStyle(child);
    if (auto own = clipPath(childStyle->own(QStringLiteral("clip-path")), depth + 1, &childBroken)) node->setClip(own);
    clipContent_ = true;
    if (!childBroken) content->append(std::move(node));
  }
  --instanceDepth_;
  clipContent_ = wasClip;
  const auto transform = parseTransform(element.attribute(QStringLiteral("transform")));
  auto clip = std::make_shared<ClipPath>(std::move(content),
                                         element.attribute(QStringLiteral("clipPathUnits")) == u"objectBoundingBox",
                                         aroundOrigin(transform.value_or(QTransform()), element, *style));
  bool ownBroken = false;
  if (auto outer = clipPath(style->own(QStringLiteral("clip-path")), depth, &ownBroken)) clip->setClip(outer);
  leave(element);
  if (ownBroken) {
    *broken = true;
    return nullptr;
  }
  clips_.insert(key, clip);
  return clip;
}

std::shared_ptr<const Mask> GraphicsTreeBuilder::mask(const QString& value, int depth, bool* broken) {
  const QDomElement element = effectElement(value, u"mask", broken);
  if (element.isNull()) return nullptr;
  const void* key = domKey(element);
  if (masks_.contains(key)) return masks_.value(key);
  if (!enter(element)) return nullptr;  // a reference back into itself is ignored
  const Style* style = treeStyle(element);
  Mask::Units units;
  units.regionObjectBoundingBox = element.attribute(QStringLiteral("maskUnits")) != u"userSpaceOnUse";
  units.contentObjectBoundingBox = element.attribute(QStringLiteral("maskContentUnits")) == u"objectBoundingBox";
  auto coordinate = [&](const char* name, Axis axis, double fallback) {
    const QString text = element.attribute(QString::fromLatin1(name));
    if (units.regionObjectBoundingBox) return parseNumberOrPercent(text).value_or(fallback);
    const auto l = parseLength(text);
    return l ? lengthContext(*style).toUser(*l, axis)
             : lengthContext(*style).toUser({fallback * 100, LengthUnit::Percent}, axis);
  };
  const QRectF region(coordinate("x", Axis::X, -0.1), coordinate("y", Axis::Y, -0.1),
                      coordinate("width", Axis::X, 1.2), coordinate("height", Axis::Y, 1.2));
  auto content = std::make_unique<CompositeNode>();
  ++instanceDepth_;
  buildChildren(element, style, *content, depth);
  --instanceDepth_;
  QString type = style->own(QStringLiteral("mask-type"));
  if (type.isEmpty()) type = element.attribute(QStringLiteral("mask-type"));
  auto result = std::make_shared<Mask>(std::move(content), region, units, type == u"alpha");
  bool ownBroken = false;
  if (auto outer = mask(style->own(QStringLiteral("mask")), depth, &ownBroken)) result->setMask(outer);
  leave(element);
  if (ownBroken || region.width() <= 0 || region.height() <= 0) {
    *broken = true;
    return nullptr;
  }
  masks_.insert(key, result);
  return result;
}

std::unique_ptr<CompositeNode> GraphicsTreeBuilder::buildMarkers(const PathData& data, const Style& style,
                                                                 double strokeWidth, int depth) {
  const QDomElement start = elementById(referencedId(style.value(QStringLiteral("marker-start"))));
  const QDomElement mid = elementById(referencedId(style.value(QStringLiteral("marker-mid"))));
  const QDomElement end = elementById(referencedId(style.value(QStringLiteral("marker-end"))));
  if (start.isNull() && mid.isNull() && end.isNull()) return nullptr;
  const QList<Vertex> vertices = markerVertices(data.segments);
  if (vertices.isEmpty()) return nullptr;
  auto group = std::make_unique<CompositeNode>();
  for (qsizetype i = 0; i < vertices.size(); ++i) {
    const QDomElement& marker = i == 0 ? start : i + 1 == vertices.size() ? end : mid;
    if (marker.isNull() || !isSvgElement(marker, u"marker")) continue;
    double angle = vertices[i].angle;
    const QString orient = marker.attribute(QStringLiteral("orient"));
    if (orient == u"auto-start-reverse" && i == 0) angle += 180;
    else if (orient != u"auto" && orient != u"auto-start-reverse") {
      angle = parseAngle(orient.trimmed()).value_or(0);
    }
    if (auto node = buildMarker(marker, vertices[i].point, angle, strokeWidth, depth)) group->append(std::move(node));
  }
  return group->isEmpty() ? nullptr : std::move(group);
}

std::unique_ptr<GraphicsNode> GraphicsTreeBuilder::buildMarker(const QDomElement& marker, const QPointF& at,
                                                               double angle, double strokeWidth, int depth) {
  const Style* style = treeStyle(marker);
  const double width = length(marker, "markerWidth", *style, Axis::X, 3);
  const double height = length(marker, "markerHeight", *style, Axis::Y, 3);
  if (width <= 0 || height <= 0 || !enter(marker)) return nullptr;
  const auto viewBox = ViewBox::parse(marker.attribute(QStringLiteral("viewBox")));
  const QRectF viewport(0, 0, width, height);
  const QTransform fit = viewBox ? ViewBox::transform(*viewBox, PreserveAspectRatio::parse(marker.attribute(QStringLiteral("preserveAspectRatio"))), viewport)
                                 : QTransform();
  const QPointF reference = fit.map(QPointF(length(marker, "refX", *style, Axis::X, 0),
                                            length(marker, "refY", *style, Axis::Y, 0)));
  const double scale = marker.attribute(QStringLiteral("markerUnits")) == u"userSpaceOnUse" ? 1 : strokeWidth;
  QTransform place;
  place.translate(at.x(), at.y());
  place.rotate(angle);
  place.scale(scale, scale);
  place.translate(-reference.x(), -reference.y());
  auto outer = std::make_unique<CompositeNode>();
  outer->setTransform(place);
  const QString overflow = style->own(QStringLiteral("overflow"));
  if (overflow != u"visible" && overflow != u"auto") outer->setViewportClip(viewport);
  auto inner = std::make_unique<CompositeNode>();
  if (!fit.isIdentity()) inner->setTransform(fit);
  ++instanceDepth_;
  viewports_.append(viewBox ? viewBox->size() : viewport.size());
  buildChildren(marker, style, *inner, depth);
  viewports_.removeLast();
  --instanceDepth_;
  leave(marker);
  outer->append(std::move(inner));
  return outer;
}

}  // namespace tavu::svg
