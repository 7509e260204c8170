#pragma once

#include <QSizeF>
#include <QStringView>
#include <optional>

namespace tavu::svg {

enum class LengthUnit { None, Px, Pt, Pc, Mm, Cm, Q, In, Em, Ex, Percent, Vw, Vh, Vmin, Vmax };

struct Length {
  double value = 0;
  LengthUnit unit = LengthUnit::None;
};

// Which viewport dimension a percentage refers to.
enum class Axis { X, Y, Diagonal };

// What a length needs to become user units.
struct LengthContext {
  double fontSize = 16;
  QSizeF viewport{100, 100};
  // The area the document is shown in, in CSS pixels: vw, vh, vmin and vmax
  // are hundredths of it.
  QSizeF initialViewport{100, 100};

  double toUser(const Length& length, Axis axis) const;
};

std::optional<Length> parseLength(QStringView text);
// The unit of a length that follows a number in a scanner's text.
std::optional<LengthUnit> parseLengthUnit(QStringView unit);

}  // namespace tavu::svg
