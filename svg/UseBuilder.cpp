#include "svg/UseBuilder.h"

#include "svg/BuildSession.h"
#include "svg/CompositeNode.h"
#include "svg/Limits.h"
#include "svg/ReferenceGuard.h"
#include "svg/Style.h"
#include "svg/SvgNames.h"
#include "svg/ViewBox.h"

namespace tavu::svg {

std::unique_ptr<GraphicsNode> UseBuilder::buildUse(const DomElement& element, const Style* style, int depth) {
  const DomElement target = session_.referencedElement(element);
  if (target.isNull() || target.namespaceURI() != SVG_NAMESPACE) {
    session_.badReference(QStringLiteral("a use"), hrefOf(element));
    return nullptr;
  }
  if (session_.instanceDepth() >= limits::MAX_USE_DEPTH) return nullptr;
  // A use may not reach itself, directly or through what it references.
  for (DomNode n = element; !n.isNull(); n = n.parentNode())
    if (n == target) return nullptr;
  const ReferenceGuard guard(session_.activeReferences(), target);
  if (!guard) return nullptr;
  auto group = std::make_unique<CompositeNode>();
  const double x = session_.length(element, "x", *style, Axis::X, 0);
  const double y = session_.length(element, "y", *style, Axis::Y, 0);
  const QSizeF size(session_.length(element, "width", *style, Axis::X, 0),
                    session_.length(element, "height", *style, Axis::Y, 0));
  std::unique_ptr<GraphicsNode> content;
  {
    const BuildSession::InstanceScope instance(session_, BuildSession::InstanceScope::Kind::Copy);
    const BuildSession::ContextPaintScope contextPaint(
        session_, session_.contextPaintOf(*style, group.get(), group.get(), depth));
    if (target.localName() == u"symbol") {
      content = buildSymbol(target, style, size, depth);
    } else if (target.localName() == u"svg") {
      const Style* svgStyle = session_.newStyle(target, style);
      if (svgStyle->value(QStringLiteral("display")) != u"none") {
        content = session_.elements().buildNestedSvg(target, svgStyle, depth, &size);
        if (content) session_.elements().applyGroupEffects(*content, *svgStyle, depth);
      }
    } else {
      content = session_.elements().buildElement(target, style, depth + 1);
    }
  }
  if (content) group->append(std::move(content));
  if (x != 0 || y != 0) group->setTransform(QTransform::fromTranslate(x, y));
  return group;
}

std::unique_ptr<GraphicsNode> UseBuilder::buildSymbol(const DomElement& target, const Style* style,
                                                      const QSizeF& size, int depth) {
  const Style* symbolStyle = session_.newStyle(target, style);
  if (symbolStyle->value(QStringLiteral("display")) == u"none") return nullptr;
  const double width = size.width() > 0
                           ? size.width()
                           : session_.length(target, "width", *symbolStyle, Axis::X, session_.viewport().width());
  const double height = size.height() > 0
                            ? size.height()
                            : session_.length(target, "height", *symbolStyle, Axis::Y, session_.viewport().height());
  const QRectF viewport(0, 0, width, height);
  auto symbol = std::make_unique<CompositeNode>();
  const auto viewBox = ViewBox::parse(target.attribute(QStringLiteral("viewBox")));
  const bool clips = ElementBuilder::clipsOverflow(*symbolStyle);
  if (viewBox && width > 0 && height > 0) {
    const QTransform mapping = ViewBox::transform(
        *viewBox, PreserveAspectRatio::parse(target.attribute(QStringLiteral("preserveAspectRatio"))), viewport);
    symbol->setTransform(mapping);
    if (clips) symbol->setViewportClip(ElementBuilder::clipInside(mapping, viewport));
  } else if (clips && width > 0 && height > 0) {
    symbol->setViewportClip(viewport);
  }
  {
    const BuildSession::ViewportScope inner(session_, viewBox ? viewBox->size() : session_.viewport());
    session_.elements().buildChildren(target, symbolStyle, *symbol, depth);
  }
  session_.elements().applyGroupEffects(*symbol, *symbolStyle, depth);
  return symbol;
}

}  // namespace tavu::svg
