#pragma once

#include "svg/AttributedText.h"

#include "svg/Dom.h"
#include <QFont>
#include <QList>
#include <QPair>
#include <memory>

namespace tavu::svg {

class BuildSession;
class GraphicsNode;
class Style;
struct TextStyle;

// Text elements: their characters, positions and styles (tspan, tref,
// textPath, a), collected for the text painter.
class TextBuilder {
public:
  explicit TextBuilder(BuildSession& session) : session_(session) {}

  std::unique_ptr<GraphicsNode> buildText(const DomElement& element, const Style& style, int depth);

private:
  void collectText(const DomElement& element, const Style& style, AttributedText& text,
                   std::shared_ptr<const TextStyle> parentStyle, int depth, QList<DomElement>& spans,
                   QList<QPair<int, int>>& ranges, int path = -1);
  // Registers the path of a textPath; the index for its characters.
  int textPathIndex(const DomElement& textPath, const Style& style, AttributedText& text);
  std::shared_ptr<TextStyle> textStyle(const Style& style, const TextStyle* parent, int depth);
  QFont font(const Style& style) const;  // all but the size

  BuildSession& session_;
};

}  // namespace tavu::svg
