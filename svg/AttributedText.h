#pragma once

#include "svg/TextStyle.h"

#include <QList>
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
  QList<std::shared_ptr<const TextStyle>> styles;
  // textLength and lengthAdjust of the text element.
  std::optional<double> textLength;
  bool stretchGlyphs = false;

  void append(const QString& piece, int style) {
    text += piece;
    for (qsizetype i = 0; i < piece.size(); ++i) {
      positions.append(Position{});
      styleIndex.append(style);
    }
  }
};

}  // namespace tavu::svg
