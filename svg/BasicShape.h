#pragma once

#include "svg/Length.h"

#include <QPainterPath>
#include <QRectF>
#include <QStringView>
#include <optional>

namespace tavu::svg {

// The boxes a clip-path shape may be laid in, in the element's user space.
struct ReferenceBoxes {
  QRectF fill;    // the object bounding box
  QRectF stroke;  // with the stroke
  QRectF view;    // the nearest viewport
};

// Whether a clip-path value is a shape function (circle(), ellipse()) rather
// than a reference.
bool isBasicShape(QStringView value);

// The outline a clip-path shape function with an optional reference box
// stands for ("circle(40% at left 20px) stroke-box"); none when invalid.
// lengths gives the font size; percentages refer to the reference box.
std::optional<QPainterPath> basicShapePath(QStringView value, const ReferenceBoxes& boxes,
                                           const LengthContext& lengths);

}  // namespace tavu::svg
