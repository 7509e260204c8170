#pragma once

#include "svg/Dom.h"
#include <QSizeF>
#include <memory>

namespace tavu::svg {

class BuildSession;
class GraphicsNode;
class Style;

// A use element: a copy of what it references (an element, a symbol or an
// svg), built again in the use's place and style, unlinked.
class UseBuilder {
public:
  explicit UseBuilder(BuildSession& session) : session_(session) {}

  std::unique_ptr<GraphicsNode> buildUse(const DomElement& element, const Style* style, int depth);

private:
  std::unique_ptr<GraphicsNode> buildSymbol(const DomElement& symbol, const Style* style, const QSizeF& size,
                                            int depth);

  BuildSession& session_;
};

}  // namespace tavu::svg
