#pragma once

#include "svg/TextStyle.h"

#include <QList>
#include <QPainterPath>
#include <QString>
#include <memory>
#include <optional>

namespace tavu::svg {

// The characters of a text element with what the document says of each:
// absolute and relative positions, rotation and style.
struct AttributedText {
  struct Position {
    std::optional<double> x, y;
    double dx = 0, dy = 0;
    std::optional<double> rotate;
  };

  QString text;
  QList<Position> positions;  // one per UTF-16 unit of text
  QList<int> styleIndex;      // one per unit, into styles
  // Text on a path: per unit an index into paths, NO_PATH, or HIDDEN for
  // characters of a textPath whose path is missing.
  static constexpr int NO_PATH = -1;
  static constexpr int HIDDEN = -2;
  struct TextPath {
    QPainterPath path;
    double startOffset = 0;
    QList<int> ellipticalArcCurves;  // as the path data has them
    bool byDistance = false;         // measured by distance within its curves too
    bool vertical = false;           // a vertical line along the path
  };
  QList<int> pathIndex;
  QList<TextPath> paths;
  QList<std::shared_ptr<const TextStyle>> styles;
  // textLength and lengthAdjust of the text element and its tspans, outermost
  // first: the characters [begin, end) spread, or stretched, to the length.
  struct LengthFit {
    int begin = 0, end = 0;
    double length = 0;
    bool stretchGlyphs = false;
  };
  QList<LengthFit> lengthFits;
  // Lines run down the page for a vertical writing-mode of the text
  // element. Sideways glyphs stand across the line on the middle of their
  // x-height (the older tb and tb-rl) or on their central baseline.
  enum class Vertical { No, XHeightMiddle, Central };
  Vertical vertical = Vertical::No;
  bool isVertical() const { return vertical != Vertical::No; }

  void append(const QString& piece, int style, int path = NO_PATH) {
    text += piece;
    for (qsizetype i = 0; i < piece.size(); ++i) {
      positions.append(Position{});
      styleIndex.append(style);
      pathIndex.append(path);
    }
  }
};

}  // namespace tavu::svg
