#include "svg/ShapeBuilder.h"

#include "svg/BuildSession.h"
#include "svg/CompositeNode.h"
#include "svg/ReferenceGuard.h"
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

// Qt drops a subpath without length, which SVG gives its round or square
// caps: each is drawn as a stroke a hair long along the x-axis.
QPainterPath withZeroLengthCaps(const PathData& data, const StrokeStyle& stroke) {
  QPainterPath path = data.path;
  if (stroke.cap == Qt::FlatCap || stroke.width <= 0) return path;
  const double hair = stroke.width * 1e-4;
  std::optional<QPointF> start;
  bool drawn = false, hasLength = false;
  auto finish = [&] {
    if (start && drawn && !hasLength) {
      path.moveTo(*start);
      path.lineTo(*start + QPointF(hair, 0));
    }
  };
  for (const PathSegment& segment : data.segments) {
    if (segment.kind == PathSegment::Kind::Move) {
      finish();
      start = segment.start;
      drawn = hasLength = false;
    } else {
      drawn = true;
      hasLength = hasLength || !segment.startDirection.isNull();
    }
  }
  finish();
  return path;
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

std::optional<PathData> ShapeBuilder::shapeGeometry(const DomElement& element,
                                                           const Style& style) const {
  const QString name = element.localName();
  auto len = [&](const char* attribute, Axis axis, double fallback = 0) {
    return session_.length(element, attribute, style, axis, fallback);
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

std::unique_ptr<GraphicsNode> ShapeBuilder::buildShape(const DomElement& element, const Style& style,
                                                              int depth) {
  const auto data = shapeGeometry(element, style);
  if (!data) return nullptr;
  const StrokeStyle stroke = session_.paints().strokeStyle(style);
  const QPainterPath path = withZeroLengthCaps(*data, stroke);
  if (path.isEmpty()) return nullptr;
  auto shape = std::make_unique<ShapeNode>(path);
  session_.paints().paintShape(*shape, style, depth);
  const QString visibility = style.value(QStringLiteral("visibility"));
  shape->setVisible(visibility != u"hidden" && visibility != u"collapse");
  if (!session_.clipContent()) {
    const PathData withSegments = data->segments.isEmpty() ? segmentsOf(data->path) : *data;
    if (auto markers = buildMarkers(*shape, withSegments, style, stroke.width, depth))
      shape->setMarkers(std::move(markers));
  }
  return shape;
}

std::unique_ptr<CompositeNode> ShapeBuilder::buildMarkers(const ShapeNode& shape, const PathData& data,
                                                          const Style& style, double strokeWidth, int depth) {
  const DomElement start = session_.elementById(referencedId(style.value(QStringLiteral("marker-start"))));
  const DomElement mid = session_.elementById(referencedId(style.value(QStringLiteral("marker-mid"))));
  const DomElement end = session_.elementById(referencedId(style.value(QStringLiteral("marker-end"))));
  if (start.isNull() && mid.isNull() && end.isNull()) return nullptr;
  const QList<Vertex> vertices = markerVertices(data.segments);
  if (vertices.isEmpty()) return nullptr;
  auto group = std::make_unique<CompositeNode>();
  const BuildSession::ContextPaintScope contextPaint(session_,
                                                     session_.contextPaintOf(style, &shape, group.get(), depth));
  for (qsizetype i = 0; i < vertices.size(); ++i) {
    const DomElement& marker = i == 0 ? start : i + 1 == vertices.size() ? end : mid;
    if (marker.isNull() || !isSvgElement(marker, u"marker")) {
      const QString property = i == 0 ? QStringLiteral("marker-start")
                               : i + 1 == vertices.size() ? QStringLiteral("marker-end")
                                                          : QStringLiteral("marker-mid");
      const QString value = style.value(property).trimmed();
      if (!value.isEmpty() && value != u"none") session_.badReference(QStringLiteral("a ") + property, value);
      continue;
    }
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

std::unique_ptr<GraphicsNode> ShapeBuilder::buildMarker(const DomElement& marker, const QPointF& at,
                                                               double angle, double strokeWidth, int depth) {
  const BuildSession::InstanceScope instance(session_, BuildSession::InstanceScope::Kind::Copy);
  const Style* style = session_.treeStyle(marker);
  const double width = session_.length(marker, "markerWidth", *style, Axis::X, 3);
  const double height = session_.length(marker, "markerHeight", *style, Axis::Y, 3);
  // Each instance is two groups and the marker's content, counted as that many nodes.
  if (width <= 0 || height <= 0 || !session_.takeNodes(2)) return nullptr;
  const ReferenceGuard guard(session_.activeReferences(), marker);
  if (!guard) return nullptr;
  const auto viewBox = ViewBox::parse(marker.attribute(QStringLiteral("viewBox")));
  const QRectF viewport(0, 0, width, height);
  const QTransform fit = viewBox ? ViewBox::transform(*viewBox, PreserveAspectRatio::parse(marker.attribute(QStringLiteral("preserveAspectRatio"))), viewport)
                                 : QTransform();
  const QPointF reference = fit.map(QPointF(session_.length(marker, "refX", *style, Axis::X, 0),
                                            session_.length(marker, "refY", *style, Axis::Y, 0)));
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
  {
    const BuildSession::ViewportScope markerViewport(session_, viewBox ? viewBox->size() : viewport.size());
    session_.elements().buildChildren(marker, style, *inner, depth);
  }
  outer->append(std::move(inner));
  return outer;
}

}  // namespace tavu::svg
