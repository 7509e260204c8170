#pragma once

#include <QVariant>
#include <algorithm>
#include <vector>

#include "util/ValueChangedListener.h"

namespace tavu {

// The listeners of an editor, told in the order they registered. A listener
// may remove itself while being told.
class ValueChangedListeners {
 public:
  void add(ValueChangedListener* listener) { listeners.push_back(listener); }
  void remove(ValueChangedListener* listener) { std::erase(listeners, listener); }
  void inform(const QVariant& source) const {
    const std::vector<ValueChangedListener*> toTell = listeners;
    for (ValueChangedListener* listener : toTell)
      if (std::ranges::find(listeners, listener) != listeners.end()) listener->valueChanged(source);
  }

 private:
  std::vector<ValueChangedListener*> listeners;
};

}  // namespace tavu
