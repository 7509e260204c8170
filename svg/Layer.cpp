#include "svg/Layer.h"

#include "svg/Limits.h"

#include <algorithm>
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

namespace {

struct Rgb {
  double r, g, b;
};

double lum(const Rgb& c) { return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b; }

Rgb clipColor(Rgb c) {
  const double l = lum(c);
  const double n = std::min({c.r, c.g, c.b}), x = std::max({c.r, c.g, c.b});
  auto fix = [&](double& v) {
    if (n < 0) v = l + (v - l) * l / (l - n);
    if (x > 1) v = l + (v - l) * (1 - l) / (x - l);
  };
  fix(c.r);
  fix(c.g);
  fix(c.b);
  return c;
}

Rgb setLum(const Rgb& c, double l) {
  const double d = l - lum(c);
  return clipColor({c.r + d, c.g + d, c.b + d});
}

double sat(const Rgb& c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }

Rgb setSat(Rgb c, double s) {
  double* v[3] = {&c.r, &c.g, &c.b};
  std::sort(v, v + 3, [](double* a, double* b) { return *a < *b; });
  if (*v[2] > *v[0]) {
    *v[1] = (*v[1] - *v[0]) * s / (*v[2] - *v[0]);
    *v[2] = s;
  } else {
    *v[1] = *v[2] = 0;
  }
  *v[0] = 0;
  return c;
}

Rgb blend(const Rgb& backdrop, const Rgb& source, Layer::HslBlend mode) {
  switch (mode) {
    case Layer::HslBlend::Hue: return setLum(setSat(source, sat(backdrop)), lum(backdrop));
    case Layer::HslBlend::Saturation: return setLum(setSat(backdrop, sat(source)), lum(backdrop));
    case Layer::HslBlend::Color: return setLum(source, lum(backdrop));
    case Layer::HslBlend::Luminosity: return setLum(backdrop, lum(source));
  }
  return source;
}

Rgb unpremultiplied(QRgb p) {
  const double a = qAlpha(p);
  if (a == 0) return {0, 0, 0};
  return {qRed(p) / a, qGreen(p) / a, qBlue(p) / a};
}

}  // namespace

void Layer::blendOnto(QPainter& target, double opacity, HslBlend mode) {
  finish();
  const auto* backdrop = dynamic_cast<const QImage*>(target.device());
  if (!backdrop || scale_ != 1 || backdrop->format() != QImage::Format_ARGB32_Premultiplied) {
    drawOnto(target, opacity, QPainter::CompositionMode_SourceOver);
    return;
  }
  const QRect area = deviceRect_.toRect() & backdrop->rect();
  QImage result(area.size(), QImage::Format_ARGB32_Premultiplied);
  const double alphaScale = target.opacity() * opacity / 255.0;
  for (int y = 0; y < area.height(); ++y) {
    const auto* below = reinterpret_cast<const QRgb*>(backdrop->constScanLine(area.y() + y)) + area.x();
    const auto* above = reinterpret_cast<const QRgb*>(image_.constScanLine(area.y() - int(deviceRect_.y()) + y)) +
                        (area.x() - int(deviceRect_.x()));
    auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
    for (int x = 0; x < area.width(); ++x) {
      const double as = qAlpha(above[x]) * alphaScale, ab = qAlpha(below[x]) / 255.0;
      const Rgb cs = unpremultiplied(above[x]), cb = unpremultiplied(below[x]);
      const Rgb mixed = blend(cb, cs, mode);
      auto channel = [&](double s, double b, double m) {
        const double cr = (1 - ab) * s + ab * m;
        return int(std::lround(std::clamp(as * cr + (1 - as) * ab * b, 0.0, 1.0) * 255));
      };
      const double ao = as + ab * (1 - as);
      out[x] = qRgba(channel(cs.r, cb.r, mixed.r), channel(cs.g, cb.g, mixed.g), channel(cs.b, cb.b, mixed.b),
                     int(std::lround(std::clamp(ao, 0.0, 1.0) * 255)));
    }
  }
  target.save();
  target.resetTransform();
  target.setOpacity(1);
  target.setCompositionMode(QPainter::CompositionMode_Source);
  target.drawImage(area.topLeft(), result);
  target.restore();
}

}  // namespace tavu::svg
