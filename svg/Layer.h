#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <memory>
#include <optional>

namespace tavu::svg {

// An offscreen surface for the part of a painter's device that a node
// covers: group opacity, clip paths, masks and blending paint there first.
class Layer {
public:
  // A layer under the device area that the user-space rectangle covers;
  // none when that area is empty. Huge areas get a coarser layer.
  static std::unique_ptr<Layer> under(QPainter& target, const QRectF& userBounds);
  // A layer of the same place and size as this one, empty.
  std::unique_ptr<Layer> sibling() const;

  QPainter& painter() { return *painter_; }
  QImage& image() { return image_; }
  // Maps the target's user space onto the layer's pixels.
  const QTransform& userToLayer() const { return userToLayer_; }
  // Keeps only what lies under the alpha of the other layer's image.
  void keepUnder(const QImage& alphaMask);
  void finish();
  void drawOnto(QPainter& target, double opacity, QPainter::CompositionMode mode);
  // The blend modes that mix hue, saturation and luminosity, which Qt has
  // not: they need the backdrop's pixels, so an image under the target.
  enum class HslBlend { Hue, Saturation, Color, Luminosity };
  void blendOnto(QPainter& target, double opacity, HslBlend mode);

  ~Layer();

private:
  Layer() = default;
  void start();

  QImage image_;
  std::unique_ptr<QPainter> painter_;
  QRectF deviceRect_;
  double scale_ = 1;
  QTransform userToLayer_;
  QPainter::RenderHints hints_;
};

}  // namespace tavu::svg
