#include "svg/Layer.h"

#include "svg/Limits.h"

#include <cmath>

namespace tavu::svg {

Layer::~Layer() { finish(); }

std::unique_ptr<Layer> Layer::under(QPainter& target, const QRectF& userBounds) {
  QPaintDevice* device = target.device();
  if (!device) return nullptr;
  QRectF area = target.combinedTransform().mapRect(userBounds).adjusted(-1, -1, 1, 1);
  area &= QRectF(0, 0, device->width(), device->height());
  if (target.hasClipping())
    area &= target.combinedTransform().mapRect(target.clipBoundingRect()).adjusted(-1, -1, 1, 1);
  if (area.isEmpty()) return nullptr;
  const QRectF whole(std::floor(area.left()), std::floor(area.top()), 0, 0);
  std::unique_ptr<Layer> layer(new Layer);
  layer->deviceRect_ = QRectF(whole.topLeft(), QPointF(std::ceil(area.right()), std::ceil(area.bottom())));
  const double pixels = layer->deviceRect_.width() * layer->deviceRect_.height();
  if (pixels > double(limits::MAX_LAYER_PIXELS)) layer->scale_ = std::sqrt(limits::MAX_LAYER_PIXELS / pixels);
  layer->userToLayer_ = target.combinedTransform() *
                        QTransform::fromTranslate(-layer->deviceRect_.x(), -layer->deviceRect_.y()) *
                        QTransform::fromScale(layer->scale_, layer->scale_);
  layer->hints_ = target.renderHints();
  layer->start();
  return layer;
}

std::unique_ptr<Layer> Layer::sibling() const {
  std::unique_ptr<Layer> layer(new Layer);
  layer->deviceRect_ = deviceRect_;
  layer->scale_ = scale_;
  layer->userToLayer_ = userToLayer_;
  layer->hints_ = hints_;
  layer->start();
  return layer;
}

void Layer::start() {
  const QSize size(std::max(1, int(std::ceil(deviceRect_.width() * scale_))),
                   std::max(1, int(std::ceil(deviceRect_.height() * scale_))));
  image_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
  image_.fill(Qt::transparent);
  painter_ = std::make_unique<QPainter>(&image_);
  painter_->setRenderHints(hints_);
  painter_->setTransform(userToLayer_);
}

void Layer::keepUnder(const QImage& alphaMask) {
  painter_->save();
  painter_->resetTransform();
  painter_->setCompositionMode(QPainter::CompositionMode_DestinationIn);
  painter_->drawImage(0, 0, alphaMask);
  painter_->restore();
}

void Layer::finish() {
  if (painter_ && painter_->isActive()) painter_->end();
}

void Layer::drawOnto(QPainter& target, double opacity, QPainter::CompositionMode mode) {
  finish();
  target.save();
  target.resetTransform();
  target.setOpacity(target.opacity() * opacity);
  target.setCompositionMode(mode);
  if (scale_ == 1) {
    target.drawImage(deviceRect_.topLeft(), image_);
  } else {
    target.setRenderHint(QPainter::SmoothPixmapTransform);
    target.drawImage(deviceRect_, image_);
  }
  target.restore();
}

}  // namespace tavu::svg
