#include "svg/GraphicsTreeBuilder.h"

#include "svg/BuildSession.h"
#include "svg/RootGraphicsNode.h"

namespace tavu::svg {

GraphicsTreeBuilder::GraphicsTreeBuilder(BridgeContext& context)
    : session_(std::make_unique<BuildSession>(context)) {}

GraphicsTreeBuilder::~GraphicsTreeBuilder() = default;

std::unique_ptr<RootGraphicsNode> GraphicsTreeBuilder::build() { return session_->elements().buildRoot(); }

QSizeF GraphicsTreeBuilder::documentSize() const { return session_->documentSize(); }

}  // namespace tavu::svg
