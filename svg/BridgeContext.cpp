#include "svg/BridgeContext.h"

#include "svg/StrokingTextPainter.h"
#include "svg/UserAgent.h"

namespace tavu::svg {

const void* domKey(const DomNode& node) { return node.identity(); }

BridgeContext::BridgeContext(std::shared_ptr<DomDocument> document, const QUrl& url,
                             std::shared_ptr<UserAgent> userAgent)
    : document_(std::move(document)),
      url_(url),
      userAgent_(userAgent ? std::move(userAgent) : std::make_shared<UserAgent>()),
      textPainter_(std::make_shared<StrokingTextPainter>()) {}

BridgeContext::~BridgeContext() = default;

void BridgeContext::setTextPainter(std::shared_ptr<const TextPainter> painter) {
  textPainter_ = painter ? std::move(painter) : std::make_shared<StrokingTextPainter>();
}

void BridgeContext::link(const DomElement& element, GraphicsNode* node) {
  if (element.isNull() || !node) return;
  nodes_.insert(domKey(element), node);
  elements_[node] = element;
}

GraphicsNode* BridgeContext::graphicsNode(const DomElement& element) const {
  return nodes_.value(domKey(element), nullptr);
}

DomElement BridgeContext::element(const GraphicsNode* node) const {
  const auto found = elements_.find(node);
  return found == elements_.end() ? DomElement() : found->second;
}

DomElement BridgeContext::elementById(const QString& id) const {
  if (!idsIndexed_) {
    idsIndexed_ = true;
    DomElement e = document_->documentElement();
    // Iterative walk: documents may be deeply nested.
    while (!e.isNull()) {
      const QString own = e.attribute(QStringLiteral("id"));
      if (!own.isEmpty() && !ids_.contains(own)) ids_.insert(own, e);
      DomElement next = e.firstChildElement();
      while (next.isNull() && !e.isNull()) {
        next = e.nextSiblingElement();
        if (next.isNull()) {
          const DomNode parent = e.parentNode();
          e = parent.isElement() ? parent.toElement() : DomElement();
        }
      }
      e = next;
    }
  }
  return ids_.value(id);
}

}  // namespace tavu::svg
