#include "svg/Length.h"

#include "svg/ValueScanner.h"

#include <algorithm>
#include <cmath>

namespace tavu::svg {

double LengthContext::toUser(const Length& length, Axis axis) const {
  switch (length.unit) {
    case LengthUnit::None:
    case LengthUnit::Px: return length.value;
    case LengthUnit::Pt: return length.value * 4.0 / 3.0;
    case LengthUnit::Pc: return length.value * 16.0;
    case LengthUnit::Mm: return length.value * 96.0 / 25.4;
    case LengthUnit::Cm: return length.value * 96.0 / 2.54;
    case LengthUnit::Q: return length.value * 96.0 / 101.6;
    case LengthUnit::Vw: return length.value * initialViewport.width() / 100.0;
    case LengthUnit::Vh: return length.value * initialViewport.height() / 100.0;
    case LengthUnit::Vmin:
      return length.value * std::min(initialViewport.width(), initialViewport.height()) / 100.0;
    case LengthUnit::Vmax:
      return length.value * std::max(initialViewport.width(), initialViewport.height()) / 100.0;
    case LengthUnit::In: return length.value * 96.0;
    case LengthUnit::Em: return length.value * fontSize;
    case LengthUnit::Ex: return length.value * fontSize / 2.0;
    case LengthUnit::Percent: {
      double base = 0;
      if (axis == Axis::X) base = viewport.width();
      else if (axis == Axis::Y) base = viewport.height();
      else base = std::hypot(viewport.width(), viewport.height()) / std::sqrt(2.0);
      return length.value * base / 100.0;
    }
  }
  return length.value;
}

std::optional<LengthUnit> parseLengthUnit(QStringView unit) {
  if (unit.isEmpty()) return LengthUnit::None;
  if (unit == u"%") return LengthUnit::Percent;
  static const struct {
    const char16_t* name;
    LengthUnit unit;
  } units[] = {{u"px", LengthUnit::Px}, {u"pt", LengthUnit::Pt}, {u"pc", LengthUnit::Pc},
               {u"mm", LengthUnit::Mm}, {u"cm", LengthUnit::Cm}, {u"in", LengthUnit::In},
               {u"q", LengthUnit::Q}, {u"vw", LengthUnit::Vw}, {u"vh", LengthUnit::Vh},
               {u"vmin", LengthUnit::Vmin}, {u"vmax", LengthUnit::Vmax},
               {u"em", LengthUnit::Em}, {u"ex", LengthUnit::Ex}};
  for (const auto& u : units)
    if (unit.compare(QStringView(u.name), Qt::CaseInsensitive) == 0) return u.unit;
  return std::nullopt;
}

std::optional<Length> parseLength(QStringView text) {
  ValueScanner scanner(text);
  scanner.skipSpaces();
  const auto value = scanner.number();
  if (!value) return std::nullopt;
  const auto unit = parseLengthUnit(scanner.word());
  scanner.skipSpaces();
  if (!unit || !scanner.atEnd()) return std::nullopt;
  return Length{*value, *unit};
}

}  // namespace tavu::svg
