#include "svg/GraphicsTreeBuilder.h"

#include "svg/BridgeContext.h"
#include "svg/CanvasGraphicsNode.h"
#include "svg/ClipPath.h"
#include "svg/DocumentLoader.h"
#include "svg/ImageNode.h"
#include "svg/Limits.h"
#include "svg/Mask.h"
#include "svg/RootGraphicsNode.h"
#include "svg/Style.h"
#include "svg/SvgNames.h"
#include "svg/UserAgent.h"
#include "svg/ValueParsers.h"
#include "svg/ViewBox.h"

#include <QBuffer>
#include <QImageReader>
#include <cmath>

namespace tavu::svg {

namespace {

constexpr int MAX_DOCUMENT_NESTING = 3;  // svg images inside svg images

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

// The viewport rectangle as seen from inside a viewBox mapping.
QRectF clipInside(const QTransform& mapping, const QRectF& viewport) {
  bool invertible = false;
  const QTransform inverse = mapping.inverted(&invertible);
  return invertible ? inverse.mapRect(viewport) : QRectF();
}

// Viewports clip unless told otherwise (svg, symbol, marker, pattern).
bool clipsOverflow(const Style& style) {
  const QString overflow = style.own(QStringLiteral("overflow"));
  return overflow != u"visible" && overflow != u"auto";
}

}  // namespace

GraphicsTreeBuilder::GraphicsTreeBuilder(BridgeContext& context, int documentNesting)
    : context_(context), documentNesting_(documentNesting) {
  for (const QString& language : context_.userAgent().getLanguages().split(u',', Qt::SkipEmptyParts))
    languages_.append(language.trimmed().toLower());
}

GraphicsTreeBuilder::~GraphicsTreeBuilder() = default;

std::unique_ptr<RootGraphicsNode> GraphicsTreeBuilder::build() {
  const QDomElement rootElement = context_.document()->documentElement();
  const QDomNodeList sheets = context_.document()->elementsByTagNameNS(SVG_NAMESPACE, QStringLiteral("style"));
  for (int i = 0; i < sheets.count(); ++i) {
    const QDomElement sheet = sheets.item(i).toElement();
    const QString type = sheet.attribute(QStringLiteral("type"), QStringLiteral("text/css"));
    if (type.isEmpty() || type == u"text/css") sheet_.add(sheet.text());
  }
  auto root = std::make_unique<RootGraphicsNode>();
  auto canvas = std::make_unique<CanvasGraphicsNode>();
  const Style* style = newStyle(rootElement, nullptr);
  const auto viewBox = ViewBox::parse(rootElement.attribute(QStringLiteral("viewBox")));
  viewports_.append(viewBox ? viewBox->size() : QSizeF(100, 100));
  const double width = length(rootElement, "width", *style, Axis::X, viewBox ? viewBox->width() : 100);
  const double height = length(rootElement, "height", *style, Axis::Y, viewBox ? viewBox->height() : 100);
  documentSize_ = QSizeF(width, height);
  if (!viewBox) viewports_.last() = documentSize_;
  if (viewBox && width > 0 && height > 0) {
    const auto aspect = PreserveAspectRatio::parse(rootElement.attribute(QStringLiteral("preserveAspectRatio")));
    canvas->setViewingTransform(ViewBox::transform(*viewBox, aspect, QRectF(0, 0, width, height)));
  }
  if (width > 0 && height > 0 && style->value(QStringLiteral("display")) != u"none" &&
      passesConditions(rootElement)) {
    buildChildren(rootElement, style, *canvas, 1);
    applyGroupEffects(*canvas, *style, 1);
  }
  context_.link(rootElement, canvas.get());
  root->append(std::move(canvas));
  return root;
}

void GraphicsTreeBuilder::buildChildren(const QDomElement& element, const Style* style,
                                        CompositeNode& group, int depth) {
  for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
    if (auto node = buildElement(child, style, depth + 1)) group.append(std::move(node));
  }
}

std::unique_ptr<GraphicsNode> GraphicsTreeBuilder::buildElement(const QDomElement& element,
                                                                const Style* parentStyle, int depth) {
  if (depth > limits::MAX_ELEMENT_DEPTH || element.namespaceURI() != SVG_NAMESPACE) return nullptr;
  if (nodes_ >= limits::MAX_NODES) {
    if (nodes_++ == limits::MAX_NODES)
      context_.userAgent().displayError(QStringLiteral("the drawing has more than %1 elements; the rest is left out")
                                            .arg(limits::MAX_NODES));
    return nullptr;
  }
  ++nodes_;
  if (!passesConditions(element)) return nullptr;
  const QString name = element.localName();
  static const QSet<QString> drawn = {"g", "a", "switch", "svg", "use", "rect", "circle", "ellipse",
                                      "line", "polyline", "polygon", "path", "text", "image"};
  if (!drawn.contains(name)) return nullptr;
  const Style* style = newStyle(element, parentStyle);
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
    node = buildUse(element, style, depth);
  } else if (name == u"text") {
    node = buildText(element, *style, depth);
  } else if (name == u"image") {
    node = buildImage(element, style);
  } else {
    node = buildShape(element, *style, depth);
  }
  if (!node) return nullptr;
  if (name != u"svg") applyTransform(*node, element, *style);
  applyGroupEffects(*node, *style, depth);
  if (instanceDepth_ == 0) context_.link(element, node.get());
  return node;
}

std::unique_ptr<GraphicsNode> GraphicsTreeBuilder::buildSwitch(const QDomElement& element,
                                                               const Style* style, int depth) {
  auto group = std::make_unique<CompositeNode>();
  // The first child that passes its conditions is the one, drawn or not.
  static const QSet<QString> candidates = {"g", "a", "switch", "svg", "use", "rect", "circle", "ellipse", "line",
                                           "polyline", "polygon", "path", "text", "image", "foreignObject"};
  for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
    if (child.namespaceURI() != SVG_NAMESPACE || !candidates.contains(child.localName()) || !passesConditions(child))
      continue;
    if (auto node = buildElement(child, style, depth + 1)) group->append(std::move(node));
    break;
  }
  return group;
}

bool GraphicsTreeBuilder::passesConditions(const QDomElement& element) const {
  if (element.hasAttribute(QStringLiteral("requiredExtensions"))) {
    if (!context_.userAgent().supportExtension(element.attribute(QStringLiteral("requiredExtensions"))))
      return false;
  }
  if (element.hasAttribute(QStringLiteral("systemLanguage"))) {
    const QStringList wanted = element.attribute(QStringLiteral("systemLanguage")).split(u',');
    bool any = false;
    for (const QString& w : wanted) {
      const QString language = w.trimmed().toLower();
      for (const QString& own : languages_)
        if (language == own || language.startsWith(own + u'-')) any = true;
    }
    if (!any) return false;
  }
  return true;
}

void GraphicsTreeBuilder::applyTransform(GraphicsNode& node, const QDomElement& element,
                                         const Style& style) const {
  QString text = style.own(QStringLiteral("transform"));
  if (text.isEmpty()) text = element.attribute(QStringLiteral("transform"));
  if (text.isEmpty() || text == u"none") return;
  auto transform = parseTransform(text);
  if (!transform) return;
  const QTransform own = node.transformOrIdentity() * aroundOrigin(*transform, element, style);
  node.setTransform(own);
}

QTransform GraphicsTreeBuilder::aroundOrigin(const QTransform& transform, const QDomElement& element,
                                             const Style& style) const {
  const QString origin = style.own(QStringLiteral("transform-origin")).isEmpty()
                             ? element.attribute(QStringLiteral("transform-origin"))
                             : style.own(QStringLiteral("transform-origin"));
  if (origin.isEmpty()) return transform;
  const QStringList parts = origin.simplified().split(u' ');
  const LengthContext lengths = lengthContext(style);
  auto coordinate = [&](const QString& part, Axis axis) {
    if (part == u"left" || part == u"top") return 0.0;
    if (part == u"center") return lengths.toUser({50, LengthUnit::Percent}, axis);
    if (part == u"right" || part == u"bottom") return lengths.toUser({100, LengthUnit::Percent}, axis);
    const auto l = parseLength(part);
    return l ? lengths.toUser(*l, axis) : 0.0;
  };
  // A single keyword names one axis; the other stays at its centre.
  QString x = parts.value(0), y = parts.value(1);
  if (parts.size() == 1) {
    if (x == u"top" || x == u"bottom") y = x, x = QStringLiteral("center");
    else y = QStringLiteral("center");
  }
  const double ox = coordinate(x, Axis::X), oy = coordinate(y, Axis::Y);
  return QTransform::fromTranslate(-ox, -oy) * transform * QTransform::fromTranslate(ox, oy);
}

void GraphicsTreeBuilder::applyGroupEffects(GraphicsNode& node, const Style& style, int depth) {
  if (clipContent_) return;
  if (const auto opacity = parseNumberOrPercent(style.own(QStringLiteral("opacity"))))
    node.setOpacity(std::clamp(*opacity, 0.0, 1.0));
  bool broken = false;
  if (auto clip = clipPath(style.own(QStringLiteral("clip-path")), depth, &broken)) node.setClip(clip);
  if (auto m = mask(style.own(QStringLiteral("mask")), depth, &broken)) node.setMask(m);
  if (broken) node.setOpacity(0);
  const QString blending = style.own(QStringLiteral("mix-blend-mode")).trimmed();
  node.setBlendMode(blendMode(blending));
  static const QHash<QString, Layer::HslBlend> hsl = {{"hue", Layer::HslBlend::Hue},
                                                      {"saturation", Layer::HslBlend::Saturation},
                                                      {"color", Layer::HslBlend::Color},
                                                      {"luminosity", Layer::HslBlend::Luminosity}};
  if (hsl.contains(blending)) node.setHslBlend(hsl.value(blending));
  node.setIsolated(style.own(QStringLiteral("isolation")) == u"isolate");
}

std::unique_ptr<GraphicsNode> GraphicsTreeBuilder::buildNestedSvg(const QDomElement& element,
                                                                  const Style* style, int depth,
                                                                  const QSizeF* useSize) {
  const double x = length(element, "x", *style, Axis::X, 0);
  const double y = length(element, "y", *style, Axis::Y, 0);
  double width = length(element, "width", *style, Axis::X, viewports_.last().width());
  double height = length(element, "height", *style, Axis::Y, viewports_.last().height());
  if (useSize) {
    if (useSize->width() > 0) width = useSize->width();
    if (useSize->height() > 0) height = useSize->height();
  }
  if (width <= 0 || height <= 0) return nullptr;
  const QRectF viewport(x, y, width, height);
  const auto viewBox = ViewBox::parse(element.attribute(QStringLiteral("viewBox")));
  QTransform mapping = QTransform::fromTranslate(x, y);
  if (viewBox) {
    mapping = ViewBox::transform(*viewBox, PreserveAspectRatio::parse(element.attribute(QStringLiteral("preserveAspectRatio"))),
                                 viewport);
  }
  auto group = std::make_unique<CompositeNode>();
  group->setTransform(mapping);
  if (clipsOverflow(*style)) group->setViewportClip(clipInside(mapping, viewport));
  viewports_.append(viewBox ? viewBox->size() : QSizeF(width, height));
  buildChildren(element, style, *group, depth);
  viewports_.removeLast();
  return group;
}

std::unique_ptr<GraphicsNode> GraphicsTreeBuilder::buildUse(const QDomElement& element, const Style* style,
                                                            int depth) {
  const QDomElement target = referencedElement(element);
  if (target.isNull() || target.namespaceURI() != SVG_NAMESPACE) return nullptr;
  if (instanceDepth_ >= limits::MAX_USE_DEPTH) return nullptr;
  // A use may not reach itself, directly or through what it references.
  for (QDomNode n = element; !n.isNull(); n = n.parentNode())
    if (n == target) return nullptr;
  if (!enter(target)) return nullptr;
  ++instanceDepth_;
  contextPaints_.append({paintServer(style->value(QStringLiteral("fill")), *style, depth),
                         paintServer(style->value(QStringLiteral("stroke")), *style, depth)});
  auto group = std::make_unique<CompositeNode>();
  const double x = length(element, "x", *style, Axis::X, 0);
  const double y = length(element, "y", *style, Axis::Y, 0);
  const QSizeF size(length(element, "width", *style, Axis::X, 0), length(element, "height", *style, Axis::Y, 0));
  std::unique_ptr<GraphicsNode> content;
  if (target.localName() == u"symbol") {
    const Style* symbolStyle = newStyle(target, style);
    if (symbolStyle->value(QStringLiteral("display")) != u"none") {
      const double width = size.width() > 0 ? size.width()
                                            : length(target, "width", *symbolStyle, Axis::X, viewports_.last().width());
      const double height = size.height() > 0 ? size.height()
                                              : length(target, "height", *symbolStyle, Axis::Y, viewports_.last().height());
      const QRectF viewport(0, 0, width, height);
      auto symbol = std::make_unique<CompositeNode>();
      const auto viewBox = ViewBox::parse(target.attribute(QStringLiteral("viewBox")));
      if (viewBox && width > 0 && height > 0) {
        const QTransform mapping = ViewBox::transform(
            *viewBox, PreserveAspectRatio::parse(target.attribute(QStringLiteral("preserveAspectRatio"))), viewport);
        symbol->setTransform(mapping);
        if (clipsOverflow(*symbolStyle)) symbol->setViewportClip(clipInside(mapping, viewport));
      } else if (clipsOverflow(*symbolStyle) && width > 0 && height > 0) {
        symbol->setViewportClip(viewport);
      }
      viewports_.append(viewBox ? viewBox->size() : viewports_.last());
      buildChildren(target, symbolStyle, *symbol, depth);
      viewports_.removeLast();
      applyGroupEffects(*symbol, *symbolStyle, depth);
      content = std::move(symbol);
    }
  } else if (target.localName() == u"svg") {
    const Style* svgStyle = newStyle(target, style);
    if (svgStyle->value(QStringLiteral("display")) != u"none") {
      content = buildNestedSvg(target, svgStyle, depth, &size);
      if (content) applyGroupEffects(*content, *svgStyle, depth);
    }
  } else {
    content = buildElement(target, style, depth + 1);
  }
  contextPaints_.removeLast();
  --instanceDepth_;
  leave(target);
  if (content) group->append(std::move(content));
  if (x != 0 || y != 0) group->setTransform(QTransform::fromTranslate(x, y));
  return group;
}

std::unique_ptr<GraphicsNode> GraphicsTreeBuilder::buildImage(const QDomElement& element, const Style* style) {
  const QString reference = hrefOf(element);
  if (reference.isEmpty()) return nullptr;
  QString error;
  const QUrl resolved = context_.url().resolved(QUrl(reference));
  try {
    context_.userAgent().checkLoadExternalResource(reference.startsWith(u"data:") ? QUrl(reference) : resolved,
                                                   context_.url());
  } catch (const std::exception& refused) {
    context_.userAgent().displayError(refused);
    return nullptr;
  }
  const auto bytes = DocumentLoader::readResource(reference, context_.url(), &error);
  if (!bytes) {
    context_.userAgent().displayError(QStringLiteral("image: %1").arg(error));
    return nullptr;
  }
  const double x = length(element, "x", *style, Axis::X, 0);
  const double y = length(element, "y", *style, Axis::Y, 0);
  const QString aspect = element.attribute(QStringLiteral("preserveAspectRatio"));
  const bool looksSvg = DocumentLoader::isGzip(*bytes) || bytes->trimmed().startsWith('<');
  QBuffer buffer;
  buffer.setData(*bytes);
  QImageReader reader(&buffer);
  QSizeF natural;
  QImage image;
  if (!looksSvg) {
    const QSize size = reader.size();
    if (!size.isValid() || double(size.width()) * size.height() > double(limits::MAX_IMAGE_PIXELS)) {
      context_.userAgent().displayError(QStringLiteral("image %1 cannot be read or is too large").arg(reference));
      return nullptr;
    }
    reader.setAutoTransform(false);
    image = reader.read();
    if (image.isNull()) return nullptr;
    natural = image.size();
  }
  double width = length(element, "width", *style, Axis::X, -1);
  double height = length(element, "height", *style, Axis::Y, -1);
  if (looksSvg) {
    if (width < 0 || height < 0) {
      // An svg image without a size takes its own.
      if (auto loaded = DocumentLoader::parse(*bytes, resolved); loaded.ok()) {
        BridgeContext probeContext(loaded.document, loaded.url, context_.userAgentPointer());
        GraphicsTreeBuilder probe(probeContext, documentNesting_ + 1);
        probe.build();
        natural = probe.documentSize();
      }
      if (natural.isEmpty()) natural = QSizeF(100, 100);
      if (width < 0 && height < 0) width = natural.width(), height = natural.height();
      else if (width < 0) width = height * natural.width() / natural.height();
      else height = width * natural.height() / natural.width();
    }
    if (width <= 0 || height <= 0) return nullptr;
    return buildSvgImage(*bytes, reference, QRectF(x, y, width, height), aspect);
  }
  if (width < 0 && height < 0) width = natural.width(), height = natural.height();
  else if (width < 0) width = height * natural.width() / natural.height();
  else if (height < 0) height = width * natural.height() / natural.width();
  if (width <= 0 || height <= 0) return nullptr;
  const QRectF viewport(x, y, width, height);
  const QRectF target = ViewBox::transform(QRectF(QPointF(), natural), PreserveAspectRatio::parse(aspect), viewport)
                            .mapRect(QRectF(QPointF(), natural));
  const QString rendering = style->value(QStringLiteral("image-rendering"));
  const bool smooth = rendering != u"optimizeSpeed" && rendering != u"pixelated" &&
                      rendering != u"crisp-edges";
  return std::make_unique<ImageNode>(image, target, viewport, smooth);
}

std::unique_ptr<GraphicsNode> GraphicsTreeBuilder::buildSvgImage(const QByteArray& bytes,
                                                                 const QString& reference,
                                                                 const QRectF& viewport,
                                                                 const QString& aspect) {
  if (documentNesting_ >= MAX_DOCUMENT_NESTING) return nullptr;
  const auto loaded = DocumentLoader::parse(bytes, context_.url().resolved(QUrl(reference)));
  if (!loaded.ok()) {
    context_.userAgent().displayError(QStringLiteral("image %1: %2").arg(reference, loaded.error));
    return nullptr;
  }
  BridgeContext inner(loaded.document, loaded.url, context_.userAgentPointer());
  inner.setTextPainter(context_.textPainter());
  GraphicsTreeBuilder builder(inner, documentNesting_ + 1);
  auto tree = builder.build();
  const QSizeF size = builder.documentSize();
  if (size.isEmpty()) return nullptr;
  auto group = std::make_unique<CompositeNode>();
  const QTransform mapping = ViewBox::transform(QRectF(QPointF(), size), PreserveAspectRatio::parse(aspect), viewport);
  group->setTransform(mapping);
  group->setViewportClip(clipInside(mapping, viewport));
  // The inner tree's nodes move into this document's tree, without links.
  auto holder = std::make_unique<CompositeNode>();
  holder->setViewportClip(QRectF(QPointF(), size));
  for (auto& child : const_cast<std::vector<std::unique_ptr<GraphicsNode>>&>(tree->children()))
    holder->append(std::move(child));
  group->append(std::move(holder));
  return group;
}

const Style* GraphicsTreeBuilder::newStyle(const QDomElement& element, const Style* parent) {
  styles_.push_back(std::make_unique<Style>(element, parent, sheet_));
  return styles_.back().get();
}

const Style* GraphicsTreeBuilder::treeStyle(const QDomElement& element) {
  const void* key = domKey(element);
  if (const Style* known = treeStyles_.value(key)) return known;
  // Ancestors first, without recursion: documents may be deep.
  QList<QDomElement> chain;
  for (QDomNode n = element; n.isElement(); n = n.parentNode()) {
    if (treeStyles_.contains(domKey(n))) break;
    chain.prepend(n.toElement());
  }
  const Style* parent = nullptr;
  if (!chain.isEmpty()) {
    const QDomNode above = chain.front().parentNode();
    if (above.isElement()) parent = treeStyles_.value(domKey(above));
  }
  for (const QDomElement& e : chain) {
    parent = newStyle(e, parent);
    treeStyles_.insert(domKey(e), parent);
  }
  return treeStyles_.value(key);
}

LengthContext GraphicsTreeBuilder::lengthContext(const Style& style) const {
  return LengthContext{fontSize(style), viewports_.isEmpty() ? QSizeF(100, 100) : viewports_.last()};
}

double GraphicsTreeBuilder::length(const QDomElement& element, const char* name, const Style& style,
                                   Axis axis, double fallback) const {
  const QString attribute = QString::fromLatin1(name);
  if (!element.hasAttribute(attribute)) return fallback;
  const auto value = parseLength(element.attribute(attribute));
  if (!value) return fallback;
  return lengthContext(style).toUser(*value, axis);
}

double GraphicsTreeBuilder::fontSize(const Style& style) const {
  // Resolved from the outermost ancestor in, since sizes are relative.
  QList<const Style*> chain;
  for (const Style* s = &style; s; s = s->parent())
    if (s->isSpecified(QStringLiteral("font-size"))) chain.prepend(s);
  const double medium = context_.userAgent().getMediumFontSize();
  double size = medium;
  static const QHash<QString, double> keywords = {
      {"xx-small", 3.0 / 5}, {"x-small", 3.0 / 4}, {"small", 8.0 / 9}, {"medium", 1},
      {"large", 6.0 / 5},    {"x-large", 3.0 / 2}, {"xx-large", 2}};
  for (const Style* s : chain) {
    const QString value = s->own(QStringLiteral("font-size")).trimmed();
    if (keywords.contains(value)) size = medium * keywords.value(value);
    else if (value == u"larger") size *= 1.2;
    else if (value == u"smaller") size /= 1.2;
    else if (const auto l = parseLength(value)) {
      LengthContext lengths{size, viewports_.isEmpty() ? QSizeF(100, 100) : viewports_.last()};
      if (l->unit == LengthUnit::Percent) size = size * l->value / 100;
      else if (l->value >= 0) size = lengths.toUser(*l, Axis::Diagonal);
    }
  }
  return size;
}

QDomElement GraphicsTreeBuilder::elementById(const QString& id) const {
  if (id.isEmpty()) return {};
  return context_.elementById(id);
}

QDomElement GraphicsTreeBuilder::referencedElement(const QDomElement& element) const {
  return elementById(referencedId(hrefOf(element)));
}

bool GraphicsTreeBuilder::enter(const QDomElement& element) {
  const void* key = domKey(element);
  if (active_.contains(key) || active_.size() > limits::MAX_REFERENCE_DEPTH * 4) return false;
  active_.insert(key);
  return true;
}

void GraphicsTreeBuilder::leave(const QDomElement& element) { active_.remove(domKey(element)); }

}  // namespace tavu::svg
