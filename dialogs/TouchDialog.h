#pragma once

#include <QString>

#include "dialogs/SDialog.h"

namespace tavu {

// The base of the dialogs that read touches on the sheet: a frameless,
// application-modal window over a given screen area, guided by spoken
// prompts. A touch proposes a point in screen pixels, Space confirms it and
// Escape cancels; both keys act on release, so the release of the key that
// opened the dialog is not taken for an answer of its own.
class TouchDialog : public SDialog {
 public:
  TouchDialog(const QString& title, const QColor& background);

  // Shows the dialog over the area until it ends; true when it finished,
  // false when cancelled or closed. Without a display it only logs.
  bool run(const QRect& area);
  bool getResult() const { return result; }

  // What the handlers do, also for tests that drive the dialog directly.
  virtual void touch(const QPoint& screenPoint) = 0;
  virtual void confirmCandidate() = 0;
  // Says the cancel text first, then closes.
  void cancel();

 protected:
  virtual QString cancelText() const = 0;
  // Closes with the result.
  void finish(bool finished);

  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void reject() override;

 private:
  bool result = false;
};

}  // namespace tavu
