#pragma once

#include "svg/Dom.h"
#include <QRectF>
#include <QUrl>
#include <memory>
#include <optional>

namespace tavu::svg {

class BuildSession;
class GraphicsNode;
class RootGraphicsNode;
class Style;

// An image element: a raster image, or an SVG document built as a tree of
// its own and drawn in the image's viewport.
class ImageBuilder {
public:
  explicit ImageBuilder(BuildSession& session) : session_(session) {}

  std::unique_ptr<GraphicsNode> buildImage(const DomElement& element, const Style* style);

private:
  struct SvgImage {
    std::unique_ptr<RootGraphicsNode> tree;
    QSizeF size;  // its own width and height
  };
  // The one way a referenced document is built: bounded in nesting, and
  // counted in this build's budget.
  std::optional<SvgImage> buildSvgImage(const QByteArray& bytes, const QUrl& url, const QString& reference);
  // Drawn in the viewport, showing only the part `shown` of it.
  std::unique_ptr<GraphicsNode> placeSvgImage(SvgImage image, const QRectF& viewport, const QRectF& shown,
                                              const QString& aspect);

  BuildSession& session_;
};

}  // namespace tavu::svg
