#pragma once

#include "svg/Dom.h"
#include <QHash>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <memory>
#include <unordered_map>

namespace tavu::svg {

class GraphicsNode;
class TextPainter;
class UserAgent;

// What building a graphics tree needs and leaves behind: the document, the
// user agent, the text painter in use, and the links between elements and
// the graphics nodes built for them (both ways).
class BridgeContext {
public:
  BridgeContext(std::shared_ptr<DomDocument> document, const QUrl& url,
                std::shared_ptr<UserAgent> userAgent);
  ~BridgeContext();

  const std::shared_ptr<DomDocument>& document() const { return document_; }
  const QUrl& url() const { return url_; }
  UserAgent& userAgent() const { return *userAgent_; }
  const std::shared_ptr<UserAgent>& userAgentPointer() const { return userAgent_; }

  // The text painter that lays out and paints every text of the tree; the
  // default one unless replaced before the build.
  void setTextPainter(std::shared_ptr<const TextPainter> painter);
  const std::shared_ptr<const TextPainter>& textPainter() const { return textPainter_; }

  // The area the document is shown in, in CSS pixels, that vw, vh, vmin and
  // vmax refer to; empty (the default) for the document's own size.
  void setViewportSize(const QSizeF& size) { viewportSize_ = size; }
  QSizeF viewportSize() const { return viewportSize_; }

  void link(const DomElement& element, GraphicsNode* node);
  // The node built for an element, or none.
  GraphicsNode* graphicsNode(const DomElement& element) const;
  // The element a node was built for; a null element when none.
  DomElement element(const GraphicsNode* node) const;

  // The element with the given id (the first one in document order).
  DomElement elementById(const QString& id) const;

private:
  std::shared_ptr<DomDocument> document_;
  QUrl url_;
  std::shared_ptr<UserAgent> userAgent_;
  std::shared_ptr<const TextPainter> textPainter_;
  QSizeF viewportSize_;
  QHash<const void*, GraphicsNode*> nodes_;
  std::unordered_map<const GraphicsNode*, DomElement> elements_;
  mutable QHash<QString, DomElement> ids_;
  mutable bool idsIndexed_ = false;
};

// A key for a DOM node that stays the same for every handle of it.
const void* domKey(const DomNode& node);

}  // namespace tavu::svg
