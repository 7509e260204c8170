#pragma once

#include <QString>

namespace tavu {

// Where the user agent shows the document's messages: the main window's
// status-bar text field. Called on the GUI thread only.
class StatusDisplay {
 public:
  virtual ~StatusDisplay() = default;
  virtual void showStatus(const QString& text) = 0;
};

}  // namespace tavu
