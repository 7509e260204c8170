#pragma once

#include <QRectF>
#include <QStringView>
#include <QTransform>
#include <optional>

namespace tavu::svg {

// preserveAspectRatio: how a viewBox is fitted into a viewport.
struct PreserveAspectRatio {
  enum class Align { None, Min, Mid, Max };
  Align x = Align::Mid;
  Align y = Align::Mid;
  bool slice = false;  // "slice" fills the viewport; "meet" (default) fits inside

  static PreserveAspectRatio parse(QStringView text);
};

// The one viewBox parser of the layer.
class ViewBox {
public:
  // "x y w h" (blanks or commas); none when malformed or when the width or
  // height is not positive.
  static std::optional<QRectF> parse(QStringView text);

  // Maps the viewBox onto the viewport rectangle as preserveAspectRatio says.
  static QTransform transform(const QRectF& viewBox, const PreserveAspectRatio& aspect,
                              const QRectF& viewport);
};

}  // namespace tavu::svg
