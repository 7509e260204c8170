#include "svg/PaintServerBuilder.h"

#include "svg/BuildSession.h"
#include "svg/CompositeNode.h"
#include "svg/ContextPaintServer.h"
#include "svg/ElementBuilder.h"
#include "svg/GradientPaint.h"
#include "svg/Limits.h"
#include "svg/PatternPaint.h"
#include "svg/ReferenceGuard.h"
#include "svg/ShapeNode.h"
#include "svg/Style.h"
#include "svg/SvgNames.h"
#include "svg/ValueParsers.h"
#include "svg/ViewBox.h"

#include <functional>

namespace tavu::svg {

namespace {

double opacityValue(const QString& text) {
  const auto value = parseNumberOrPercent(text);
  return value ? std::clamp(*value, 0.0, 1.0) : 1.0;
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

bool isPaint(const QString& value) {
  const QString t = value.trimmed();
  return t == u"none" || t == u"currentColor" || t == u"context-fill" || t == u"context-stroke" ||
         t.startsWith(u"url(") || parseColor(t).has_value();
}

// Follows a gradient's or pattern's href chain, nearest first, through
// elements of the same family only.
QList<DomElement> hrefChain(const DomElement& start, const std::function<DomElement(const QString&)>& byId) {
  const bool gradient = start.localName() != u"pattern";
  QList<DomElement> chain{start};
  DomElement current = start;
  while (chain.size() < limits::MAX_REFERENCE_DEPTH) {
    const DomElement next = byId(referencedId(hrefOf(current)));
    if (next.isNull() || chain.contains(next) || next.namespaceURI() != SVG_NAMESPACE) break;
    const QString name = next.localName();
    if (gradient ? name != u"linearGradient" && name != u"radialGradient" : name != u"pattern") break;
    chain.append(next);
    current = next;
  }
  return chain;
}

QString inheritedAttribute(const QList<DomElement>& chain, const QString& name, const QStringList& kinds = {}) {
  for (const DomElement& e : chain) {
    if (!kinds.isEmpty() && !kinds.contains(e.localName())) continue;
    if (e.hasAttribute(name)) return e.attribute(name);
  }
  return {};
}

}  // namespace

StrokeStyle PaintServerBuilder::strokeStyle(const Style& style) const {
  StrokeStyle stroke;
  const LengthContext lengths = session_.lengthContext(style);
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

void PaintServerBuilder::paintShape(ShapeNode& shape, const Style& style, int depth) {
  if (session_.clipContent()) {
    const Qt::FillRule rule = style.value(QStringLiteral("clip-rule")) == u"evenodd" ? Qt::OddEvenFill : Qt::WindingFill;
    shape.setFill(std::make_shared<SolidPaint>(Qt::black), 1, rule);
    return;
  }
  const TextPaint paint = textPaint(style, depth);
  // A context paint is laid out for the shape that borrows it.
  shape.setFill(ContextPaintServer::onShape(paint.fill, &shape), paint.fillOpacity, paint.fillRule);
  shape.setStroke(ContextPaintServer::onShape(paint.stroke, &shape), paint.strokeOpacity, paint.strokeStyle);
  const QStringList order = paintOrder(style);
  shape.setPaintOrder(order.indexOf(QStringLiteral("stroke")) < order.indexOf(QStringLiteral("fill")),
                      order.front() == u"markers");
}

QString PaintServerBuilder::paintValue(const Style& style, const QString& property) const {
  // A value that is no paint is ignored, as CSS ignores it: the inherited one holds.
  for (const Style* s = &style; s; s = s->parent()) {
    if (!s->isSpecified(property)) continue;
    const QString own = s->own(property);
    if (isPaint(own)) return own;
  }
  return Style::initialValue(property);
}

TextPaint PaintServerBuilder::textPaint(const Style& style, int depth) {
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

std::shared_ptr<const PaintServer> PaintServerBuilder::paintServer(const QString& value, const Style& style,
                                                                int depth) {
  const QString text = value.trimmed();
  if (text.isEmpty() || text == u"none") return nullptr;
  if (text == u"context-fill" || text == u"context-stroke") {
    const BuildSession::ContextPaint* context = session_.contextPaint();
    if (!context) return nullptr;
    return text == u"context-fill" ? context->fill : context->stroke;
  }
  if (text == u"currentColor") {
    const auto color = parseColor(style.value(QStringLiteral("color")));
    return std::make_shared<SolidPaint>(color.value_or(QColor(Qt::black)));
  }
  if (text.startsWith(u"url(")) {
    const qsizetype close = text.indexOf(u')');
    const DomElement target = session_.elementById(referencedId(text));
    if (!target.isNull()) {
      if (auto server = referencedPaint(target, depth)) return server;
    }
    const QString fallback = close >= 0 ? text.mid(close + 1).trimmed() : QString();
    if (fallback.isEmpty()) {
      session_.badReference(QStringLiteral("a fill or stroke"), text);
      return nullptr;
    }
    return paintServer(fallback, style, depth);
  }
  if (const auto color = parseColor(text)) return std::make_shared<SolidPaint>(*color);
  return nullptr;
}

std::shared_ptr<const PaintServer> PaintServerBuilder::referencedPaint(const DomElement& element, int depth) {
  const void* key = domKey(element);
  if (paints_.contains(key)) return paints_.value(key);
  if (const void* round = cutWhileBuilding_.value(key); round && session_.activeReferences().contains(round))
    return nullptr;
  std::shared_ptr<const PaintServer> server;
  const QString name = element.localName();
  if (element.namespaceURI() != SVG_NAMESPACE) return nullptr;
  bool reusable = true;
  if (name == u"linearGradient" || name == u"radialGradient") server = buildGradient(element);
  else if (name == u"pattern") server = buildPattern(element, depth, &reusable);
  else return nullptr;
  if (reusable) paints_.insert(key, server);
  return server;
}

std::shared_ptr<const PaintServer> PaintServerBuilder::buildGradient(const DomElement& element) {
  const auto chain = hrefChain(element, [this](const QString& id) { return session_.elementById(id); });
  auto attribute = [&](const char* name) { return inheritedAttribute(chain, QString::fromLatin1(name)); };
  auto sameKind = [&](const char* name) {
    return inheritedAttribute(chain, QString::fromLatin1(name), {element.localName()});
  };
  const bool objectBox = attribute("gradientUnits") != u"userSpaceOnUse";
  // Stops come from the first gradient of the chain that has any.
  QGradientStops stops;
  for (const DomElement& e : chain) {
    if (e.localName() != u"linearGradient" && e.localName() != u"radialGradient") break;
    double last = 0;
    for (DomElement stop = e.firstChildElement(); !stop.isNull(); stop = stop.nextSiblingElement()) {
      if (!isSvgElement(stop, u"stop")) continue;
      const Style* style = session_.treeStyle(stop);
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
  const Style* style = session_.treeStyle(element);
  auto coordinate = [&](const char* name, Axis axis, double fallback) {
    const QString text = sameKind(name);
    if (text.isEmpty()) return fallback;
    if (objectBox) return parseNumberOrPercent(text).value_or(fallback);
    const auto l = parseLength(text);
    return l ? session_.lengthContext(*style).toUser(*l, axis) : fallback;
  };
  std::shared_ptr<GradientPaint> gradient;
  auto fraction = [&](double f, Axis axis) {
    return objectBox ? f : session_.lengthContext(*style).toUser({f * 100, LengthUnit::Percent}, axis);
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
  if (const auto transform = parseTransform(attribute("gradientTransform")))
    gradient->setTransform(session_.elements().aroundOrigin(*transform, element, *style));
  const QString spread = attribute("spreadMethod");
  gradient->setSpread(spread == u"reflect" ? QGradient::ReflectSpread
                      : spread == u"repeat" ? QGradient::RepeatSpread
                                            : QGradient::PadSpread);
  return gradient;
}

std::shared_ptr<const PaintServer> PaintServerBuilder::buildPattern(const DomElement& element, int depth,
                                                                   bool* reusable) {
  const auto chain = hrefChain(element, [this](const QString& id) { return session_.elementById(id); });
  auto attribute = [&](const char* name) { return inheritedAttribute(chain, QString::fromLatin1(name), {"pattern"}); };
  PatternPaint::Geometry geometry;
  geometry.objectBoundingBox = attribute("patternUnits") != u"userSpaceOnUse";
  geometry.contentObjectBoundingBox = attribute("patternContentUnits") == u"objectBoundingBox";
  const Style* style = session_.treeStyle(element);
  if (const auto transform = parseTransform(attribute("patternTransform")))
    geometry.transform = session_.elements().aroundOrigin(*transform, element, *style);
  geometry.viewBox = ViewBox::parse(attribute("viewBox"));
  geometry.aspect = PreserveAspectRatio::parse(attribute("preserveAspectRatio"));
  auto coordinate = [&](const char* name, Axis axis) {
    const QString text = attribute(name);
    if (geometry.objectBoundingBox) return parseNumberOrPercent(text).value_or(0);
    const auto l = parseLength(text);
    return l ? session_.lengthContext(*style).toUser(*l, axis) : 0.0;
  };
  geometry.tile = QRectF(coordinate("x", Axis::X), coordinate("y", Axis::Y), coordinate("width", Axis::X),
                         coordinate("height", Axis::Y));
  if (geometry.tile.width() <= 0 || geometry.tile.height() <= 0) return nullptr;
  DomElement source;
  for (const DomElement& e : chain) {
    if (e.localName() != u"pattern") break;
    if (!e.firstChildElement().isNull()) {
      source = e;
      break;
    }
  }
  auto content = std::make_unique<CompositeNode>();
  if (!source.isNull()) {
    const void* sourceKey = domKey(source);
    const ReferenceGuard guard(session_.activeReferences(), source);
    if (!guard) {
      // A reference back into a pattern being built paints nothing.
      reachedAgain_.insert(sourceKey);
      *reusable = false;
      return nullptr;
    }
    {
      // Content inherited through href is built again for each pattern naming it.
      const BuildSession::InstanceScope instance(session_, source == element ? BuildSession::InstanceScope::Kind::Definition
                                                                             : BuildSession::InstanceScope::Kind::Copy);
      session_.elements().buildChildren(source, session_.treeStyle(source), *content, depth);
    }
    reachedAgain_.remove(sourceKey);
    // Content that came back round to a pattern outside this one is cut
    // where the round begins: the outer pattern goes without this one.
    for (const void* reached : std::as_const(reachedAgain_)) {
      if (session_.activeReferences().contains(reached)) {
        cutWhileBuilding_.insert(domKey(element), reached);
        *reusable = false;
        return nullptr;
      }
    }
  }
  return std::make_shared<PatternPaint>(std::move(content), geometry);
}

}  // namespace tavu::svg
