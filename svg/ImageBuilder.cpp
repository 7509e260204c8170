#include "svg/ImageBuilder.h"

#include "svg/BridgeContext.h"
#include "svg/BuildReport.h"
#include "svg/BuildSession.h"
#include "svg/CompositeNode.h"
#include "svg/DocumentLoader.h"
#include "svg/ImageNode.h"
#include "svg/Length.h"
#include "svg/Limits.h"
#include "svg/RootGraphicsNode.h"
#include "svg/Style.h"
#include "svg/SvgNames.h"
#include "svg/UserAgent.h"
#include "svg/ViewBox.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QtEndian>
#include <QImageReader>

namespace tavu::svg {

namespace {

constexpr int MAX_DOCUMENT_NESTING = 3;  // svg images inside svg images

// The image reader allocates what a PNG chunk claims before it reads it: a
// file whose chunks claim more than it holds is refused unread.
bool pngChunksFit(const QByteArray& bytes) {
  static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
  if (!bytes.startsWith(signature)) return true;
  qsizetype at = signature.size();
  while (at + 12 <= bytes.size()) {
    const quint64 length = qFromBigEndian<quint32>(bytes.constData() + at);
    if (length > quint64(bytes.size() - at - 12)) return false;
    if (QByteArrayView(bytes.constData() + at + 4, 4) == "IEND") return true;
    at += 12 + qsizetype(length);
  }
  return at == bytes.size();
}

// The `clip` property: rect(top, right, bottom, left), each an inset from its
// own side of the viewport ("auto" for none); anything else shows it whole.
QRectF shownPart(const QString& clip, const QRectF& viewport, const LengthContext& lengths) {
  const QString value = clip.trimmed();
  if (!value.startsWith(u"rect(", Qt::CaseInsensitive) || !value.endsWith(u')')) return viewport;
  static const QRegularExpression separator(QStringLiteral("\\s*,\\s*|\\s+"));
  const QStringList offsets = value.mid(5, value.size() - 6).split(separator, Qt::SkipEmptyParts);
  if (offsets.size() != 4) return viewport;
  double inset[4];
  for (int side = 0; side < 4; ++side) {
    if (offsets[side] == u"auto") {
      inset[side] = 0;
      continue;
    }
    const auto length = parseLength(offsets[side]);
    if (!length || length->unit == LengthUnit::Percent) return viewport;
    inset[side] = lengths.toUser(*length, side % 2 ? Axis::X : Axis::Y);
  }
  return viewport.adjusted(inset[3], inset[0], -inset[1], -inset[2]);
}

}  // namespace

std::unique_ptr<GraphicsNode> ImageBuilder::buildImage(const DomElement& element, const Style* style) {
  const QString reference = hrefOf(element);
  if (reference.isEmpty()) return nullptr;
  BridgeContext& context = session_.context();
  QString error;
  const bool embedded = reference.startsWith(u"data:");
  // A drawing shown as an image is a picture, not a page: it loads no files
  // of its own, so a drawing of itself is drawn once.
  if (session_.documentNesting() > 0 && !embedded) {
    context.userAgent().displayError(
        QStringLiteral("image %1 is not loaded: a drawing shown as an image loads no files").arg(reference.left(80)));
    return nullptr;
  }
  const QUrl resolved = context.url().resolved(QUrl(reference));
  try {
    context.userAgent().checkLoadExternalResource(embedded ? QUrl(reference) : resolved,
                                                  context.url());
  } catch (const std::exception& refused) {
    context.userAgent().displayError(refused);
    return nullptr;
  }
  const auto bytes = DocumentLoader::readResource(reference, context.url(), &error);
  if (!bytes) {
    context.userAgent().displayError(QStringLiteral("image: %1").arg(error));
    session_.badReference(QStringLiteral("an image"), reference.left(80));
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
    reader.setAllocationLimit(int(limits::MAX_IMAGE_PIXELS * 4 / (1024 * 1024)));
    const QSize size = pngChunksFit(*bytes) ? reader.size() : QSize();
    const qint64 pixels = size.isValid() ? qint64(size.width()) * size.height() : 0;
    if (pixels <= 0 || pixels > limits::MAX_IMAGE_PIXELS) {
      context.userAgent().displayError(QStringLiteral("image %1 cannot be read or is too large").arg(reference));
      return nullptr;
    }
    if (!session_.takePixels(pixels)) return nullptr;
    reader.setAutoTransform(false);
    image = reader.read();
    if (image.isNull()) return nullptr;
    natural = image.size();
  }
  double width = session_.length(element, "width", *style, Axis::X, -1);
  double height = session_.length(element, "height", *style, Axis::Y, -1);
  std::optional<SvgImage> svgImage;
  if (looksSvg) {
    svgImage = buildSvgImage(*bytes, resolved, reference);
    if (!svgImage) return nullptr;
    // An svg image without a size takes its own.
    natural = svgImage->size;
  }
  if (width < 0 && height < 0) width = natural.width(), height = natural.height();
  else if (width < 0) width = height * natural.width() / natural.height();
  else if (height < 0) height = width * natural.height() / natural.width();
  if (width <= 0 || height <= 0) return nullptr;
  const QRectF viewport(x, y, width, height);
  const QRectF shown = shownPart(style->value(QStringLiteral("clip")), viewport, session_.lengthContext(*style));
  if (svgImage) return placeSvgImage(std::move(*svgImage), viewport, shown, aspect);
  const QRectF target = ViewBox::transform(QRectF(QPointF(), natural), PreserveAspectRatio::parse(aspect), viewport)
                            .mapRect(QRectF(QPointF(), natural));
  const QString rendering = style->value(QStringLiteral("image-rendering"));
  const bool smooth = rendering != u"optimizeSpeed" && rendering != u"pixelated" && rendering != u"crisp-edges";
  auto node = std::make_unique<ImageNode>(image, target, viewport, smooth);
  if (shown == viewport) return node;
  auto group = std::make_unique<CompositeNode>();
  group->setViewportClip(shown);
  group->append(std::move(node));
  return group;
}

std::optional<ImageBuilder::SvgImage> ImageBuilder::buildSvgImage(const QByteArray& bytes, const QUrl& url,
                                                                 const QString& reference) {
  BridgeContext& context = session_.context();
  if (session_.documentNesting() >= MAX_DOCUMENT_NESTING) {
    session_.report().leftOut(BuildReport::Problem::Cut,
                              QStringLiteral("svg image %1 lies inside more than %2 svg images")
                                  .arg(reference)
                                  .arg(MAX_DOCUMENT_NESTING));
    return std::nullopt;
  }
  const auto loaded = DocumentLoader::parse(bytes, url);
  if (!loaded.ok()) {
    context.userAgent().displayError(QStringLiteral("image %1: %2").arg(reference, loaded.error));
    return std::nullopt;
  }
  BridgeContext inner(loaded.document, loaded.url, context.userAgentPointer());
  inner.setTextPainter(context.textPainter());
  // The image's own size bounds are those of this build.
  BuildSession builder(inner, session_.documentNesting() + 1, session_.budget());
  SvgImage image{builder.elements().buildRoot(), builder.documentSize()};
  if (image.size.isEmpty()) return std::nullopt;
  return image;
}

std::unique_ptr<GraphicsNode> ImageBuilder::placeSvgImage(SvgImage image, const QRectF& viewport,
                                                          const QRectF& shown, const QString& aspect) {
  const QSizeF size = image.size;
  const QTransform mapping = ViewBox::transform(QRectF(QPointF(), size), PreserveAspectRatio::parse(aspect), viewport);
  auto group = std::make_unique<CompositeNode>();
  group->setTransform(mapping);
  group->setViewportClip(ElementBuilder::clipInside(mapping, shown));
  // The inner tree's nodes move into this document's tree, without links.
  auto holder = std::make_unique<CompositeNode>();
  holder->setViewportClip(QRectF(QPointF(), size));
  for (auto& child : const_cast<std::vector<std::unique_ptr<GraphicsNode>>&>(image.tree->children()))
    holder->append(std::move(child));
  group->append(std::move(holder));
  return group;
}

}  // namespace tavu::svg
