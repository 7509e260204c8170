#pragma once

#include "speechui/SMenuItem.h"

namespace tavu {

// A check-box menu item that says its caption, "selected" or "unselected"
// and its accelerator when it becomes selected.
class SCheckBoxMenuItem : public SMenuItem {
 public:
  explicit SCheckBoxMenuItem(const QString& key, QChar mnemonic = {}, bool selected = false,
                             QObject* parent = nullptr);

 protected:
  QString selectedText() const override;
};

}  // namespace tavu
