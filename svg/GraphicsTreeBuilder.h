#pragma once

#include <QSizeF>
#include <memory>

namespace tavu::svg {

class BridgeContext;
class BuildSession;
class RootGraphicsNode;

// Builds the graphics tree of a document: one node per drawn element,
// linked to its element in the context. Bad content never stops the
// build: an element in error is left out, a broken path is drawn up to
// the error, and every reference, nesting and size is bounded. The one way
// in to the feature builders (svg/*Builder).
class GraphicsTreeBuilder {
public:
  explicit GraphicsTreeBuilder(BridgeContext& context);
  ~GraphicsTreeBuilder();

  std::unique_ptr<RootGraphicsNode> build();
  // The root element's width and height in user units (its viewport).
  QSizeF documentSize() const;

private:
  std::unique_ptr<BuildSession> session_;
};

}  // namespace tavu::svg
