#pragma once

#include <QVariant>

namespace tavu {

// Told by a picture button when it was pressed and released.
class ButtonListener {
 public:
  virtual ~ButtonListener() = default;
  virtual void onActionEvent(const QVariant& source) = 0;
};

}  // namespace tavu
