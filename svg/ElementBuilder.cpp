/*
 * Walks the SVG DOM and builds the tree of graphics nodes that draws it. The root step collects
 * style sheets, settles the document size and viewing transform, and then descends; child and
 * element building call each other for groups, switches and nested svg elements, while uses, text,
 * images and shapes go to builders held by the session. A null node means there is nothing to
 * draw, and the parent leaves it out. The BuildSession carries the shared state, so order matters:
 * sheets are added before the first style is made, and a viewport scope must be open before
 * lengths inside it are resolved.
 */
#include "svg/ElementBuilder.h"

#include "svg/BridgeContext.h"
#include "svg/BasicShape.h"
#include "svg/BuildSession.h"
#include "svg/CanvasGraphicsNode.h"
#include "svg/Limits.h"
#include "svg/RootGraphicsNode.h"
#include "svg/Style.h"
#include "svg/SvgNames.h"
#include "svg/UserAgent.h"
#include "svg/ValueParsers.h"
#include "svg/ViewBox.h"

namespace tavu::svg {

namespace {

// Names outside the table, among them "normal" and the empty string, give plain SourceOver. So do
// the hue, saturation, color and luminosity modes, which applyGroupEffects sets separately.
QPainter::CompositionMode blendMode(const QString& name) {
  static const QHash<QString, QPainter::CompositionMode> modes = {
      {"multiply", QPainter::CompositionMode_Multiply},
      {"screen", QPainter::CompositionMode_Screen},
      {"overlay", QPainter::CompositionMode_Overlay},
      {"darken", QPainter::CompositionMode_Darken},
      {"lighten", QPainter::CompositionMode_Lighten},
      {"color-dodge", QPainter::CompositionMode_ColorDodge},
      {"color-burn", QPainter::CompositionMode_ColorBurn},
      {"hard-light", QPainter::CompositionMode_HardLight},
      {"soft-light", QPainter::CompositionMode_SoftLight},
      {"difference", QPainter::CompositionMode_Difference},
      {"exclusion", QPainter::CompositionMode_Exclusion}};
  return modes.value(name.trimmed(), QPainter::CompositionMode_SourceOver);
}

}  // namespace

// Carries a viewport given in the parent's coordinates back into the coordinates inside the
// mapping. With a mapping that doubles and then moves by (10, 10), the viewport (10, 10, 100, 50)
// becomes (0, 0, 50, 25). A mapping that cannot be inverted gives an empty rectangle.
QRectF ElementBuilder::clipInside(const QTransform& mapping, const QRectF& viewport) {
  bool invertible = false;
  const QTransform inverse = mapping.inverted(&invertible);
  return invertible ? inverse.mapRect(viewport) : QRectF();
}

// Clipping is the default: an unset overflow clips just as "hidden" or "scroll" does, and only the
// two values below turn it off.
bool ElementBuilder::clipsOverflow(const Style& style) {
  const QString overflow = style.own(QStringLiteral("overflow"));
  return overflow != u"visible" && overflow != u"auto";
}

std::unique_ptr<RootGraphicsNode> ElementBuilder::buildRoot() {
  const auto& document = session_.context().document();
  const DomElement rootElement = document->documentElement();
  const DomNodeList sheets = document->elementsByTagNameNS(SVG_NAMESPACE, QStringLiteral("style"));
  // Sheets count wherever they stand in the document and are added in document order. A missing or
  // empty type is taken as CSS; any other type is skipped.
  for (int i = 0; i < sheets.count(); ++i) {
    const DomElement sheet = sheets.item(i).toElement();
    const QString type = sheet.attribute(QStringLiteral("type"), QStringLiteral("text/css"));
    if (type.isEmpty() || type == u"text/css") session_.addStyleSheet(sheet.text());
  }
  auto root = std::make_unique<RootGraphicsNode>();
  auto canvas = std::make_unique<CanvasGraphicsNode>();
  const Style* style = session_.newStyle(rootElement, nullptr);
  const auto viewBox = ViewBox::parse(rootElement.attribute(QStringLiteral("viewBox")));
  QSizeF size;
  {
    // The root has no outer viewport, so its own width and height are resolved against the viewBox
    // size or 100 by 100. With viewBox "0 0 200 100" and neither attribute set, the document is
    // 200 by 100. The block ends this scope before the one for the content opens.
    const BuildSession::ViewportScope lengths(session_, viewBox ? viewBox->size() : QSizeF(100, 100));
    size = QSizeF(session_.length(rootElement, "width", *style, Axis::X, viewBox ? viewBox->width() : 100),
                  session_.length(rootElement, "height", *style, Axis::Y, viewBox ? viewBox->height() : 100));
  }
  session_.setDocumentSize(size);
  // From here to the end of the function, lengths of the content refer to viewBox units, or to the
  // document size when there is no viewBox.
  const BuildSession::ViewportScope viewport(session_, viewBox ? viewBox->size() : size);
  if (viewBox && !size.isEmpty()) {
    const auto aspect = PreserveAspectRatio::parse(rootElement.attribute(QStringLiteral("preserveAspectRatio")));
    canvas->setViewingTransform(ViewBox::transform(*viewBox, aspect, QRectF(QPointF(), size)));
  }
  // When this fails the canvas stays empty, but it is still linked and appended below, so the
  // caller always gets a root with a canvas in it.
  if (!size.isEmpty() && style->value(QStringLiteral("display")) != u"none" && passesConditions(rootElement)) {
    buildChildren(rootElement, style, *canvas, 1);
    applyGroupEffects(*canvas, *style, 1);
  }
  // A root without any size reaches as far as its drawing does, so that all of it is shown.
  const bool sized = viewBox || rootElement.hasAttribute(QStringLiteral("width")) ||
                     rootElement.hasAttribute(QStringLiteral("height"));
  // The size runs from the origin to the far edges: a drawing from (20, 10) to (120, 80) gives 120
  // by 80, not 100 by 70. A drawing wholly left of or above the origin keeps the size set earlier.
  if (const auto drawn = canvas->bounds(); !sized && drawn && drawn->right() > 0 && drawn->bottom() > 0)
    session_.setDocumentSize(QSizeF(drawn->right(), drawn->bottom()));
  // Must precede the move, after which canvas is null. The raw pointer stays good because root
  // then owns the same node.
  session_.context().link(rootElement, canvas.get());
  root->append(std::move(canvas));
  return root;
}

void ElementBuilder::buildChildren(const DomElement& element, const Style* style, CompositeNode& group,
                                   int depth) {
  for (DomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
    // depth is that of the parent, so each level adds one towards the limit that buildElement
    // tests. Appending in document order keeps later siblings after earlier ones.
    if (auto node = buildElement(child, style, depth + 1)) group.append(std::move(node));
  }
}

std::unique_ptr<GraphicsNode> ElementBuilder::buildElement(const DomElement& element, const Style* parentStyle,
                                                           int depth) {
  if (depth > limits::MAX_ELEMENT_DEPTH || element.namespaceURI() != SVG_NAMESPACE) return nullptr;
  // Taken before the conditions and the name are looked at, so elements that end up drawing
  // nothing count as well.
  if (!session_.takeNodes(1)) return nullptr;
  if (!passesConditions(element)) return nullptr;
  const QString name = element.localName();
  static const QSet<QString> drawn = {"g", "a", "switch", "svg", "use", "rect", "circle", "ellipse",
                                      "line", "polyline", "polygon", "path", "text", "image"};
  // Elements drawn only where they are referenced, or never.
  static const QSet<QString> undrawn = {"defs", "symbol", "clipPath", "mask", "marker", "pattern",
                                        "linearGradient", "radialGradient", "stop", "style", "title",
                                        "desc", "metadata", "script", "view", "cursor"};
  // Only names in neither set are reported; the known undrawn ones are skipped silently. An
  // element that failed its conditions has already returned and is not reported either.
  if (!drawn.contains(name)) {
    if (!undrawn.contains(name))
      session_.report().leftOut(BuildReport::Problem::UnsupportedElement,
                                QStringLiteral("the element <%1> is not supported").arg(name));
    return nullptr;
  }
  const Style* style = session_.newStyle(element, parentStyle);
  // Returning before any child is visited drops the whole subtree, whatever display its
  // descendants ask for.
  if (style->value(QStringLiteral("display")) == u"none") return nullptr;
  std::unique_ptr<GraphicsNode> node;
  if (name == u"g" || name == u"a") {
    auto group = std::make_unique<CompositeNode>();
    buildChildren(element, style, *group, depth);
    node = std::move(group);
  } else if (name == u"switch") {
    node = buildSwitch(element, style, depth);
  } else if (name == u"svg") {
    node = buildNestedSvg(element, style, depth, nullptr);
  } else if (name == u"use") {
    node = session_.uses().buildUse(element, style, depth);
  } else if (name == u"text") {
    node = session_.texts().buildText(element, *style, depth);
  } else if (name == u"image") {
    node = session_.images().buildImage(element, style);
  } else {
    node = session_.shapes().buildShape(element, *style, depth);
  }
  if (!node) return nullptr;
  // A nested svg already carries the viewport mapping set by buildNestedSvg and is left with it.
  if (name != u"svg") applyTransform(*node, element, *style);
  applyGroupEffects(*node, *style, depth);
  // Content built inside an instance is not linked, since one element may be built there several
  // times while the link is meant for the node of the element itself.
  if (session_.instanceDepth() == 0) session_.context().link(element, node.get());
  return node;
}

std::unique_ptr<GraphicsNode> ElementBuilder::buildSwitch(const DomElement& element, const Style* style,
                                                          int depth) {
  auto group = std::make_unique<CompositeNode>();
  // The first child that passes its conditions is the one, drawn or not.
  static const QSet<QString> candidates = {"g", "a", "switch", "svg", "use", "rect", "circle", "ellipse", "line",
                                           "polyline", "polygon", "path", "text", "image", "foreignObject"};
  for (DomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
    // Children such as title or desc are passed over, not chosen. foreignObject can be chosen
    // although buildElement does not draw it: a switch holding a foreignObject and then a text
    // gives an empty group, and the text is not used as a substitute.
    if (child.namespaceURI() != SVG_NAMESPACE || !candidates.contains(child.localName()) || !passesConditions(child))
      continue;
    if (auto node = buildElement(child, style, depth + 1)) group->append(std::move(node));
    break;
  }
  return group;
}

// An absent attribute sets no condition; when both are present, both must hold. Presence is tested
// and not content, so an empty attribute is still evaluated.
bool ElementBuilder::passesConditions(const DomElement& element) const {
  if (element.hasAttribute(QStringLiteral("requiredExtensions"))) {
    if (!session_.context().userAgent().supportExtension(element.attribute(QStringLiteral("requiredExtensions"))))
      return false;
  }
  if (element.hasAttribute(QStringLiteral("systemLanguage"))) {
    const QStringList wanted = element.attribute(QStringLiteral("systemLanguage")).split(u',');
    bool any = false;
    for (const QString& w : wanted) {
      // Only the wanted tag is lowered here, so the session's languages must already be lower
      // case. A user language "en" accepts "en-US" through the prefix "en-", but a user language
      // "en-us" does not accept a plain "en". The hyphen stops "en" from matching unrelated longer
      // codes.
      const QString language = w.trimmed().toLower();
      for (const QString& own : session_.languages())
        if (language == own || language.startsWith(own + u'-')) any = true;
    }
    if (!any) return false;
  }
  return true;
}

void ElementBuilder::applyTransform(GraphicsNode& node, const DomElement& element, const Style& style) const {
  // The style property wins over the attribute of the same name. If the winning text cannot be
  // parsed, the node keeps its transform, with no fallback to the other.
  QString text = style.own(QStringLiteral("transform"));
  if (text.isEmpty()) text = element.attribute(QStringLiteral("transform"));
  if (text.isEmpty() || text == u"none") return;
  auto transform = parseTransform(text);
  if (!transform) return;
  // QTransform applies the left factor first, so a transform the node's builder has already set
  // stays innermost and the element's own acts on its result.
  const QTransform own = node.transformOrIdentity() * aroundOrigin(*transform, element, style);
  node.setTransform(own);
}

QTransform ElementBuilder::aroundOrigin(const QTransform& transform, const DomElement& element,
                                        const Style& style) const {
  const QString origin = style.own(QStringLiteral("transform-origin")).isEmpty()
                             ? element.attribute(QStringLiteral("transform-origin"))
                             : style.own(QStringLiteral("transform-origin"));
  if (origin.isEmpty()) return transform;
  const QStringList parts = origin.simplified().split(u' ');
  const LengthContext lengths = session_.lengthContext(style);
  // Keywords become percentages of the axis: left and top are 0, center is 50% and right and
  // bottom are 100%. A part that is no valid length counts as 0.
  auto coordinate = [&](const QString& part, Axis axis) {
    if (part == u"left" || part == u"top") return 0.0;
    if (part == u"center") return lengths.toUser({50, LengthUnit::Percent}, axis);
    if (part == u"right" || part == u"bottom") return lengths.toUser({100, LengthUnit::Percent}, axis);
    const auto l = parseLength(part);
    return l ? lengths.toUser(*l, axis) : 0.0;
  };
  // A single keyword names one axis; the other stays at its centre.
  QString x = parts.value(0), y = parts.value(1);
  // "top" alone becomes x center, y top, and "30px" alone becomes x 30px, y center. In the comma
  // expression y must take the old x before x is overwritten.
  if (parts.size() == 1) {
    if (x == u"top" || x == u"bottom") y = x, x = QStringLiteral("center");
    else y = QStringLiteral("center");
  }
  const double ox = coordinate(x, Axis::X), oy = coordinate(y, Axis::Y);
  // Moves the origin to zero, transforms, and moves back, read from left to right. With a scale of
  // 2 about x = 10, the point 15 goes to 5, then 10, then 20, while 10 itself stays put.
  return QTransform::fromTranslate(-ox, -oy) * transform * QTransform::fromTranslate(ox, oy);
}

void ElementBuilder::applyGroupEffects(GraphicsNode& node, const Style& style, int depth) {
  // While clip content is being built, none of the effects below are set: no opacity, clip, mask
  // or blending.
  if (session_.clipContent()) return;
  if (const auto opacity = parseNumberOrPercent(style.own(QStringLiteral("opacity"))))
    node.setOpacity(std::clamp(*opacity, 0.0, 1.0));
  // Shared by the clip and mask lookups, either of which may raise it.
  bool broken = false;
  ClipMaskBuilder& effects = session_.clipsAndMasks();
  const QString clipValue = style.own(QStringLiteral("clip-path"));
  if (isBasicShape(clipValue)) node.setClip(effects.shapeClip(clipValue, node, style));
  else if (auto clip = effects.clipPath(clipValue, depth, &broken)) node.setClip(clip);
  if (auto m = effects.mask(style.own(QStringLiteral("mask")), depth, &broken)) node.setMask(m);
  // Has to come after the opacity set above, because it overrides it: an element with a broken
  // clip or mask reference disappears instead of being drawn whole.
  if (broken) node.setOpacity(0);
  const QString blending = style.own(QStringLiteral("mix-blend-mode")).trimmed();
  node.setBlendMode(blendMode(blending));
  // QPainter has no composition modes for these four, so they travel beside the SourceOver that
  // blendMode returned for them.
  static const QHash<QString, Layer::HslBlend> hsl = {{"hue", Layer::HslBlend::Hue},
                                                      {"saturation", Layer::HslBlend::Saturation},
                                                      {"color", Layer::HslBlend::Color},
                                                      {"luminosity", Layer::HslBlend::Luminosity}};
  if (hsl.contains(blending)) node.setHslBlend(hsl.value(blending));
  node.setIsolated(style.own(QStringLiteral("isolation")) == u"isolate");
}

std::unique_ptr<GraphicsNode> ElementBuilder::buildNestedSvg(const DomElement& element, const Style* style,
                                                             int depth, const QSizeF* useSize) {
  const double x = session_.length(element, "x", *style, Axis::X, 0);
  const double y = session_.length(element, "y", *style, Axis::Y, 0);
  // These four lengths belong to the outer viewport, so they are resolved before the inner scope
  // opens. A missing width or height fills that viewport.
  double width = session_.length(element, "width", *style, Axis::X, session_.viewport().width());
  double height = session_.length(element, "height", *style, Axis::Y, session_.viewport().height());
  // A size handed in by the caller replaces the element's own, each dimension separately, and only
  // when positive.
  if (useSize) {
    if (useSize->width() > 0) width = useSize->width();
    if (useSize->height() > 0) height = useSize->height();
  }
  if (width <= 0 || height <= 0) return nullptr;
  const QRectF viewport(x, y, width, height);
  const auto viewBox = ViewBox::parse(element.attribute(QStringLiteral("viewBox")));
  QTransform mapping = QTransform::fromTranslate(x, y);
  if (viewBox) {
    // Replaces the plain translation instead of adding to it, since the viewport passed in already
    // contains x and y.
    mapping = ViewBox::transform(
        *viewBox, PreserveAspectRatio::parse(element.attribute(QStringLiteral("preserveAspectRatio"))), viewport);
  }
  auto group = std::make_unique<CompositeNode>();
  group->setTransform(mapping);
  // The viewport is in the parent's coordinates while the clip is set on the group that carries
  // the mapping, hence the conversion through clipInside.
  if (clipsOverflow(*style)) group->setViewportClip(clipInside(mapping, viewport));
  const BuildSession::ViewportScope inner(session_, viewBox ? viewBox->size() : QSizeF(width, height));
  buildChildren(element, style, *group, depth);
  return group;
}

}  // namespace tavu::svg
