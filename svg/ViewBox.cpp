#include "svg/ViewBox.h"

#include "svg/ValueParsers.h"

#include <algorithm>

namespace tavu::svg {

PreserveAspectRatio PreserveAspectRatio::parse(QStringView text) {
  PreserveAspectRatio result;
  QStringList words = splitList(text);
  if (!words.isEmpty() && words.front() == u"defer") words.removeFirst();
  if (words.isEmpty()) return result;
  const QString align = words.front();
  if (align == u"none") {
    result.x = result.y = Align::None;
  } else if (align.size() == 8 && align.startsWith(u'x') && align.mid(4, 1) == u"Y") {
    auto part = [](QStringView p) {
      if (p == u"Min") return Align::Min;
      if (p == u"Max") return Align::Max;
      return Align::Mid;
    };
    result.x = part(QStringView(align).mid(1, 3));
    result.y = part(QStringView(align).mid(5, 3));
  }
  result.slice = words.size() > 1 && words[1] == u"slice";
  return result;
}

std::optional<QRectF> ViewBox::parse(QStringView text) {
  const auto numbers = parseNumberList(text);
  if (!numbers || numbers->size() != 4) return std::nullopt;
  const QRectF box((*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]);
  if (box.width() <= 0 || box.height() <= 0) return std::nullopt;
  return box;
}

QTransform ViewBox::transform(const QRectF& viewBox, const PreserveAspectRatio& aspect,
                              const QRectF& viewport) {
  double sx = viewport.width() / viewBox.width();
  double sy = viewport.height() / viewBox.height();
  if (aspect.x != PreserveAspectRatio::Align::None) {
    sx = sy = aspect.slice ? std::max(sx, sy) : std::min(sx, sy);
  }
  auto offset = [](PreserveAspectRatio::Align align, double room) {
    switch (align) {
      case PreserveAspectRatio::Align::Mid: return room / 2;
      case PreserveAspectRatio::Align::Max: return room;
      default: return 0.0;
    }
  };
  const double tx = viewport.x() - viewBox.x() * sx +
                    offset(aspect.x, viewport.width() - viewBox.width() * sx);
  const double ty = viewport.y() - viewBox.y() * sy +
                    offset(aspect.y, viewport.height() - viewBox.height() * sy);
  return QTransform(sx, 0, 0, sy, tx, ty);
}

}  // namespace tavu::svg
