#pragma once

#include <QFont>
#include <QHash>
#include <QPainterPath>
#include <QRawFont>
#include <array>

namespace tavu::svg {

// What text layout asks of a font again and again, looked up once per font
// and glyph: outlines come from the font's hinting interpreter, which is
// slow. Safe to use from any thread.
class FontCache {
public:
  // Metrics of a font at its pixel size.
  struct Facts {
    double ascent = 0, descent = 0, xHeight = 0;
    double underline = 0, lineThrough = 0, lineThickness = 1;  // below the baseline, thickness
    double superscript = 0, subscript = 0;                      // shifts, up and down
  };

  // A key that names the face and size of a raw font, for glyphPath.
  static QString keyOf(const QRawFont& font);
  static QPainterPath glyphPath(const QRawFont& font, const QString& fontKey, quint32 glyph);
  static Facts facts(const QFont& font);
  // The glyph substitutions of an OpenType feature of the raw font's face.
  static QHash<quint32, quint32> substitutions(const QRawFont& font, const QByteArray& featureTag);
  // The same for the font at any size, in that size's units.
  static Facts factsAtSize(const QFont& font, double size);
  // The widths of the width classes 1 to 9 and of the stretch keywords, in
  // percent of normal.
  static constexpr std::array<int, 9> WIDTH_SCALE = {50, 62, 75, 87, 100, 112, 125, 150, 200};
  // The widths of a family's faces, narrowest first.
  static QList<int> faceWidths(const QString& family);
};

}  // namespace tavu::svg
