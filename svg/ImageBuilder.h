#pragma once

#include <QDomElement>
#include <QRectF>
#include <memory>

namespace tavu::svg {

class BuildSession;
class GraphicsNode;
class Style;

// An image element: a raster image, or an SVG document built as a tree of
// its own and drawn in the image's viewport.
class ImageBuilder {
public:
  explicit ImageBuilder(BuildSession& session) : session_(session) {}

  std::unique_ptr<GraphicsNode> buildImage(const QDomElement& element, const Style* style);

private:
  std::unique_ptr<GraphicsNode> buildSvgImage(const QByteArray& bytes, const QString& reference,
                                              const QRectF& viewport, const QString& aspect);

  BuildSession& session_;
};

}  // namespace tavu::svg
