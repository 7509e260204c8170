#pragma once

#include "svg/CompositeNode.h"

#include <QRectF>
#include <memory>

namespace tavu::svg {

class Layer;

// A mask: the luminance (or alpha) of its painted content scales the
// masked node's alpha, inside the mask's region.
class Mask {
public:
  struct Units {
    bool regionObjectBoundingBox = true;
    bool contentObjectBoundingBox = false;
  };
  Mask(std::unique_ptr<CompositeNode> content, const QRectF& region, Units units, bool alpha);

  void setMask(std::shared_ptr<const Mask> mask) { mask_ = std::move(mask); }
  void paintCoverage(Layer& layer, const QRectF& objectBox) const;

private:
  std::unique_ptr<CompositeNode> content_;
  QRectF region_;
  Units units_;
  bool alpha_;
  std::shared_ptr<const Mask> mask_;
};

}  // namespace tavu::svg
