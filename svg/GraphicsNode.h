#pragma once

#include "svg/Layer.h"

#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <memory>
#include <optional>

namespace tavu::svg {

class CompositeNode;
class ClipPath;
class Mask;

// One node of the graphics tree. Its own transform maps its user space
// into its parent's; bounds, contains and intersects work in its own user
// space (the space inside its transform).
class GraphicsNode {
public:
  GraphicsNode() = default;
  GraphicsNode(const GraphicsNode&) = delete;
  GraphicsNode& operator=(const GraphicsNode&) = delete;
  virtual ~GraphicsNode();

  CompositeNode* parent() const { return parent_; }

  // The own transform; none means identity.
  const std::optional<QTransform>& transform() const;
  // Its inverse; none when there is no transform or it cannot be inverted.
  const std::optional<QTransform>& inverseTransform() const;
  void setTransform(const std::optional<QTransform>& transform);
  // The own transform, identity when none.
  QTransform transformOrIdentity() const { return transform().value_or(QTransform()); }

  // Everything the node paints (stroke, markers and clipping included), in
  // its user space; none when it paints nothing.
  virtual std::optional<QRectF> bounds() const = 0;
  // The geometry alone (no stroke): the object bounding box of SVG.
  virtual std::optional<QRectF> geometryBounds() const { return bounds(); }
  // Whether the painted area holds a point of the user space.
  virtual bool contains(const QPointF& point) const = 0;
  // Whether the painted area meets a rectangle of the user space.
  virtual bool intersects(const QRectF& rect) const = 0;

  // Paints the node with its transform, opacity, clip, mask and blending.
  void paint(QPainter& painter) const;

  void setOpacity(double opacity) { opacity_ = opacity; }
  double opacity() const { return opacity_; }
  void setClip(std::shared_ptr<const ClipPath> clip) { clip_ = std::move(clip); }
  void setMask(std::shared_ptr<const Mask> mask) { mask_ = std::move(mask); }
  void setBlendMode(QPainter::CompositionMode mode) { blendMode_ = mode; }
  // Blending by hue, saturation, color or luminosity, which Qt has not.
  void setHslBlend(std::optional<Layer::HslBlend> mode) { hslBlend_ = mode; }
  void setIsolated(bool isolated) { isolated_ = isolated; }

protected:
  // Paints the node's own content in its user space.
  virtual void paintContent(QPainter& painter) const = 0;
  // Clipping bounds a node's painted area; objectBox is its geometry's box.
  std::optional<QRectF> clippedBounds(const std::optional<QRectF>& bounds, const QRectF& objectBox) const;
  bool clipHolds(const QPointF& point) const;

private:
  friend class CompositeNode;
  bool needsLayer() const;
  void paintInLayer(QPainter& painter) const;

  CompositeNode* parent_ = nullptr;
  // Most nodes have no transform of their own: those that have keep it
  // apart, with its inverse, which hit tests ask for at every node.
  struct Transforms {
    std::optional<QTransform> transform, inverse;
  };
  std::unique_ptr<const Transforms> transforms_;
  double opacity_ = 1;
  std::shared_ptr<const ClipPath> clip_;
  std::shared_ptr<const Mask> mask_;
  QPainter::CompositionMode blendMode_ = QPainter::CompositionMode_SourceOver;
  bool isolated_ = false;
  std::optional<Layer::HslBlend> hslBlend_;
};

}  // namespace tavu::svg
