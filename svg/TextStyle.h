#pragma once

#include "svg/ShapeNode.h"

#include <QFont>
#include <memory>
#include <optional>

namespace tavu::svg {

class PaintServer;

// How a text piece (or its decoration) is filled and stroked.
struct TextPaint {
  std::shared_ptr<const PaintServer> fill;
  double fillOpacity = 1;
  Qt::FillRule fillRule = Qt::WindingFill;
  std::shared_ptr<const PaintServer> stroke;
  double strokeOpacity = 1;
  StrokeStyle strokeStyle;
  bool strokeFirst = false;
};

enum class TextAnchor { Start, Middle, End };
enum class TextDecoration { Underline, Overline, LineThrough };

// A decoration in force: painted as the element that set it says, and
// placed and as thick as that element's font says.
struct TextDecorationLine {
  TextPaint paint;
  double position = 0;   // of the line's middle below the baseline, user units
  double thickness = 1;
};

// The style of the characters of one text, tspan or tref element.
struct TextStyle {
  QFont font;  // family, weight, style, stretch, variant, kerning; size below
  double fontSize = 12;
  bool sizeAdjusted = false;  // fontSize is font-size-adjust's
  double letterSpacing = 0;
  double kerningSpacing = 0;  // the part of letterSpacing a kerning length gives: the last letter takes it too
  double wordSpacing = 0;
  double baselineShift = 0;  // user units, positive upward
  double baselineAlignment = 0;  // from dominant- and alignment-baseline, positive upward
  TextAnchor anchor = TextAnchor::Start;  // start and end already turned for right to left
  Qt::LayoutDirection direction = Qt::LeftToRight;  // the base direction of the characters
  bool bidiOverride = false;  // every character in the base direction, whatever its own
  bool uprightGlyphs = false;  // in a vertical line every glyph stands upright
  TextPaint paint;
  std::optional<TextDecorationLine> underline, overline, lineThrough;
  bool visible = true;

  const std::optional<TextDecorationLine>& decoration(TextDecoration kind) const {
    return kind == TextDecoration::Underline ? underline
           : kind == TextDecoration::Overline ? overline
                                              : lineThrough;
  }
};

}  // namespace tavu::svg
