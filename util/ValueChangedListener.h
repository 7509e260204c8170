#pragma once

#include <QVariant>

namespace tavu {

// Told by editors, dialogs and lists when a value of theirs changed; the
// argument is the source or the new value, as the caller documents.
class ValueChangedListener {
 public:
  virtual ~ValueChangedListener() = default;
  virtual void valueChanged(const QVariant& value) = 0;
};

}  // namespace tavu
