#include "svg/ImageBuilder.h"

#include "svg/BridgeContext.h"
#include "svg/BuildSession.h"
#include "svg/CompositeNode.h"
#include "svg/DocumentLoader.h"
#include "svg/ImageNode.h"
#include "svg/Limits.h"
#include "svg/RootGraphicsNode.h"
#include "svg/Style.h"
#include "svg/SvgNames.h"
#include "svg/UserAgent.h"
#include "svg/ViewBox.h"

#include <QBuffer>
#include <QImageReader>

namespace tavu::svg {

namespace {
constexpr int MAX_DOCUMENT_NESTING = 3;  // svg images inside svg images
}  // namespace

std::unique_ptr<GraphicsNode> ImageBuilder::buildImage(const QDomElement& element, const Style* style) {
  const QString reference = hrefOf(element);
  if (reference.isEmpty()) return nullptr;
  BridgeContext& context = session_.context();
  QString error;
  const QUrl resolved = context.url().resolved(QUrl(reference));
  try {
    context.userAgent().checkLoadExternalResource(reference.startsWith(u"data:") ? QUrl(reference) : resolved,
                                                  context.url());
  } catch (const std::exception& refused) {
    context.userAgent().displayError(refused);
    return nullptr;
  }
  const auto bytes = DocumentLoader::readResource(reference, context.url(), &error);
  if (!bytes) {
    context.userAgent().displayError(QStringLiteral("image: %1").arg(error));
    return nullptr;
  }
  const double x = session_.length(element, "x", *style, Axis::X, 0);
  const double y = session_.length(element, "y", *style, Axis::Y, 0);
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
      context.userAgent().displayError(QStringLiteral("image %1 cannot be read or is too large").arg(reference));
      return nullptr;
    }
    reader.setAutoTransform(false);
    image = reader.read();
    if (image.isNull()) return nullptr;
    natural = image.size();
  }
  double width = session_.length(element, "width", *style, Axis::X, -1);
  double height = session_.length(element, "height", *style, Axis::Y, -1);
  if (looksSvg) {
    if (width < 0 || height < 0) {
      // An svg image without a size takes its own.
      if (auto loaded = DocumentLoader::parse(*bytes, resolved); loaded.ok()) {
        BridgeContext probeContext(loaded.document, loaded.url, context.userAgentPointer());
        BuildSession probe(probeContext, session_.documentNesting() + 1);
        probe.elements().buildRoot();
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
  const bool smooth = rendering != u"optimizeSpeed" && rendering != u"pixelated" && rendering != u"crisp-edges";
  return std::make_unique<ImageNode>(image, target, viewport, smooth);
}

std::unique_ptr<GraphicsNode> ImageBuilder::buildSvgImage(const QByteArray& bytes, const QString& reference,
                                                          const QRectF& viewport, const QString& aspect) {
  if (session_.documentNesting() >= MAX_DOCUMENT_NESTING) return nullptr;
  BridgeContext& context = session_.context();
  const auto loaded = DocumentLoader::parse(bytes, context.url().resolved(QUrl(reference)));
  if (!loaded.ok()) {
    context.userAgent().displayError(QStringLiteral("image %1: %2").arg(reference, loaded.error));
    return nullptr;
  }
  BridgeContext inner(loaded.document, loaded.url, context.userAgentPointer());
  inner.setTextPainter(context.textPainter());
  BuildSession builder(inner, session_.documentNesting() + 1);
  auto tree = builder.elements().buildRoot();
  const QSizeF size = builder.documentSize();
  if (size.isEmpty()) return nullptr;
  auto group = std::make_unique<CompositeNode>();
  const QTransform mapping = ViewBox::transform(QRectF(QPointF(), size), PreserveAspectRatio::parse(aspect), viewport);
  group->setTransform(mapping);
  group->setViewportClip(ElementBuilder::clipInside(mapping, viewport));
  // The inner tree's nodes move into this document's tree, without links.
  auto holder = std::make_unique<CompositeNode>();
  holder->setViewportClip(QRectF(QPointF(), size));
  for (auto& child : const_cast<std::vector<std::unique_ptr<GraphicsNode>>&>(tree->children()))
    holder->append(std::move(child));
  group->append(std::move(holder));
  return group;
}

}  // namespace tavu::svg
