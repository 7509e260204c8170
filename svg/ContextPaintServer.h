#pragma once

#include "svg/PaintServer.h"

namespace tavu::svg {

class GraphicsNode;

// The paint context-fill or context-stroke names: the context element's own
// fill or stroke, laid on that element's bounding box in its user space, not
// on the shape that borrows it.
class ContextPaintServer : public PaintServer {
public:
  // box: the context element's node, whose geometry gives the bounding box;
  // space: the node whose user space is the box's (box itself, or a group
  // laid in it that the borrowing shapes hang from).
  ContextPaintServer(std::shared_ptr<const PaintServer> paint, const GraphicsNode* box, const GraphicsNode* space);

  // The same paint, for a shape that hangs from the context's space.
  std::shared_ptr<const PaintServer> on(const GraphicsNode* shape) const;
  // paint laid out for shape when it is a context paint, else paint itself.
  static std::shared_ptr<const PaintServer> onShape(const std::shared_ptr<const PaintServer>& paint,
                                                    const GraphicsNode* shape);

  std::optional<QBrush> brush(const QRectF& objectBox, double opacity,
                              const QTransform& userToDevice) const override;

private:
  // The transform from the shape's user space to the context's, when the
  // shape hangs from it.
  std::optional<QTransform> shapeToContext() const;

  std::shared_ptr<const PaintServer> paint_;
  const GraphicsNode* box_;
  const GraphicsNode* space_;
  const GraphicsNode* shape_ = nullptr;
};

}  // namespace tavu::svg
