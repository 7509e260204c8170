#pragma once

#include "svg/Limits.h"

#include "svg/Dom.h"
#include <QSet>

namespace tavu::svg {

const void* domKey(const DomNode& node);

// Marks an element as being built for as long as the guard lives, so that a
// reference back into it (a cycle) is refused; too long a chain of
// references is refused as well.
class ReferenceGuard {
public:
  ReferenceGuard(QSet<const void*>& active, const DomElement& element)
      : active_(active), key_(domKey(element)) {
    entered_ = !active_.contains(key_) && active_.size() <= limits::MAX_REFERENCE_DEPTH * 4;
    if (entered_) active_.insert(key_);
  }
  ~ReferenceGuard() {
    if (entered_) active_.remove(key_);
  }
  ReferenceGuard(const ReferenceGuard&) = delete;
  ReferenceGuard& operator=(const ReferenceGuard&) = delete;

  // False when the element is already being built (or the chain is too long).
  explicit operator bool() const { return entered_; }

private:
  QSet<const void*>& active_;
  const void* key_;
  bool entered_ = false;
};

}  // namespace tavu::svg
