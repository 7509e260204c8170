#pragma once

#include "svg/Dom.h"
#include <QString>
#include <QUrl>
#include <memory>

namespace tavu::svg {

class BridgeContext;
class RootGraphicsNode;

// What a canvas tells its listeners about loading a document.
struct SVGDocumentLoaderEvent {
  QUrl url;
  std::shared_ptr<DomDocument> document;  // set once loaded
  QString message;                         // why loading failed
};

// ... about building its graphics tree. The context is the build's: a
// listener told that the build started may put its own text painter there.
struct GVTTreeBuilderEvent {
  std::shared_ptr<BridgeContext> context;
  RootGraphicsNode* tree = nullptr;  // set once built; owned by the canvas
  QString message;
};

// ... about rendering the tree into its back buffer.
struct GVTTreeRendererEvent {
  QString message;
};

}  // namespace tavu::svg
