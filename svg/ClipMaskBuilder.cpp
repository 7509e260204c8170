#include "svg/ClipMaskBuilder.h"

#include "svg/BasicShape.h"
#include "svg/BuildSession.h"
#include "svg/ClipPath.h"
#include "svg/CompositeNode.h"
#include "svg/Mask.h"
#include "svg/PaintServer.h"
#include "svg/ReferenceGuard.h"
#include "svg/ShapeNode.h"
#include "svg/Style.h"
#include "svg/SvgNames.h"
#include "svg/ValueParsers.h"

#include <QSet>

namespace tavu::svg {

DomElement ClipMaskBuilder::effectElement(const QString& value, const char16_t* kind, bool* broken) const {
  if (value.isEmpty() || value == u"none") return {};
  const DomElement element = session_.elementById(referencedId(value));
  if (element.isNull() || !isSvgElement(element, kind)) {
    session_.badReference(QStringLiteral("a %1").arg(QStringView(kind)), value);
    // A reference to an element of another kind hides the element.
    *broken = !element.isNull();
    return {};
  }
  return element;
}

std::unique_ptr<CompositeNode> ClipMaskBuilder::buildClipContent(const DomElement& element, int depth) {
  const Style* style = session_.treeStyle(element);
  auto content = std::make_unique<CompositeNode>();
  const BuildSession::ClipContentScope clipShapes(session_, true);
  const BuildSession::InstanceScope instance(session_, BuildSession::InstanceScope::Kind::Definition);
  for (DomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
    static const QSet<QString> allowed = {"rect", "circle", "ellipse", "line", "polyline", "polygon",
                                          "path", "text", "use"};
    if (!allowed.contains(child.localName())) continue;
    // A use in a clip may only stand for a shape or a text.
    if (child.localName() == u"use") {
      const QString target = session_.referencedElement(child).localName();
      if (target == u"use" || !allowed.contains(target)) continue;
    }
    auto node = session_.elements().buildElement(child, style, depth + 1);
    if (!node) continue;
    // Each child may clip itself further.
    bool childBroken = false;
    {
      const BuildSession::ClipContentScope ownClip(session_, false);
      const Style* childStyle = session_.treeStyle(child);
      if (auto own = clipPath(childStyle->own(QStringLiteral("clip-path")), depth + 1, &childBroken))
        node->setClip(own);
    }
    if (!childBroken) content->append(std::move(node));
  }
  return content;
}

std::shared_ptr<const ClipPath> ClipMaskBuilder::clipPath(const QString& value, int depth, bool* broken) {
  const DomElement element = effectElement(value, u"clipPath", broken);
  if (element.isNull()) return nullptr;
  const void* key = domKey(element);
  if (clips_.contains(key)) return clips_.value(key);
  const ReferenceGuard guard(session_.activeReferences(), element);
  if (!guard) return nullptr;  // a reference back into itself is ignored
  const Style* style = session_.treeStyle(element);
  const auto transform = parseTransform(element.attribute(QStringLiteral("transform")));
  auto clip = std::make_shared<ClipPath>(
      buildClipContent(element, depth), element.attribute(QStringLiteral("clipPathUnits")) == u"objectBoundingBox",
      session_.elements().aroundOrigin(transform.value_or(QTransform()), element, *style));
  bool ownBroken = false;
  if (auto outer = clipPath(style->own(QStringLiteral("clip-path")), depth, &ownBroken)) clip->setClip(outer);
  if (ownBroken) {
    *broken = true;
    return nullptr;
  }
  clips_.insert(key, clip);
  return clip;
}

std::shared_ptr<const ClipPath> ClipMaskBuilder::shapeClip(const QString& value, const GraphicsNode& node,
                                                           const Style& style) const {
  ReferenceBoxes boxes;
  // A group's bounds are fixed when first asked: ask its children instead.
  const auto* group = dynamic_cast<const CompositeNode*>(&node);
  boxes.fill = (group ? group->childrenBounds(true) : node.geometryBounds()).value_or(QRectF());
  boxes.stroke = (group ? group->childrenBounds(false) : node.bounds()).value_or(boxes.fill);
  boxes.view = QRectF(QPointF(), session_.viewport());
  const auto outline = basicShapePath(value, boxes, session_.lengthContext(style));
  if (!outline) return nullptr;
  auto shape = std::make_unique<ShapeNode>(*outline);
  shape->setFill(std::make_shared<SolidPaint>(Qt::black), 1, Qt::WindingFill);
  auto content = std::make_unique<CompositeNode>();
  content->append(std::move(shape));
  return std::make_shared<ClipPath>(std::move(content), false, QTransform());
}

bool ClipMaskBuilder::ownMasksLoop(const DomElement& element) {
  QSet<const void*> seen{domKey(element)};
  DomElement current = element;
  while (seen.size() <= limits::MAX_REFERENCE_DEPTH) {
    current = session_.elementById(referencedId(session_.treeStyle(current)->own(QStringLiteral("mask"))));
    if (current.isNull() || !isSvgElement(current, u"mask")) return false;
    if (seen.contains(domKey(current))) return true;
    seen.insert(domKey(current));
  }
  return true;
}

std::shared_ptr<const Mask> ClipMaskBuilder::mask(const QString& value, int depth, bool* broken) {
  const DomElement element = effectElement(value, u"mask", broken);
  if (element.isNull()) return nullptr;
  const void* key = domKey(element);
  if (masks_.contains(key)) return masks_.value(key);
  const ReferenceGuard guard(session_.activeReferences(), element);
  if (!guard) return nullptr;  // a reference back into itself is ignored
  const Style* style = session_.treeStyle(element);
  Mask::Units units;
  units.regionObjectBoundingBox = element.attribute(QStringLiteral("maskUnits")) != u"userSpaceOnUse";
  units.contentObjectBoundingBox = element.attribute(QStringLiteral("maskContentUnits")) == u"objectBoundingBox";
  const LengthContext lengths = session_.lengthContext(*style);
  auto coordinate = [&](const char* name, Axis axis, double fallback) {
    const QString text = element.attribute(QString::fromLatin1(name));
    if (units.regionObjectBoundingBox) return parseNumberOrPercent(text).value_or(fallback);
    const auto l = parseLength(text);
    return l ? lengths.toUser(*l, axis) : lengths.toUser({fallback * 100, LengthUnit::Percent}, axis);
  };
  const QRectF region(coordinate("x", Axis::X, -0.1), coordinate("y", Axis::Y, -0.1),
                      coordinate("width", Axis::X, 1.2), coordinate("height", Axis::Y, 1.2));
  auto content = std::make_unique<CompositeNode>();
  {
    const BuildSession::InstanceScope instance(session_, BuildSession::InstanceScope::Kind::Definition);
    session_.elements().buildChildren(element, style, *content, depth);
  }
  QString type = style->own(QStringLiteral("mask-type"));
  if (type.isEmpty()) type = element.attribute(QStringLiteral("mask-type"));
  auto result = std::make_shared<Mask>(std::move(content), region, units, type == u"alpha");
  bool ownBroken = false;
  if (!ownMasksLoop(element)) {
    if (auto outer = mask(style->own(QStringLiteral("mask")), depth, &ownBroken)) result->setMask(outer);
  }
  if (ownBroken || region.width() <= 0 || region.height() <= 0) {
    *broken = true;
    return nullptr;
  }
  masks_.insert(key, result);
  return result;
}

}  // namespace tavu::svg
