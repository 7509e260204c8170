#pragma once

#include <QPointer>

#include "main/Main.h"
#include "speech/BrailleWindow.h"

namespace tavu {

// The status bar's text field as the speech front end's display: what a
// thread shows there reaches the field on the GUI thread, in order.
class Main::StatusBarField : public BrailleWindow {
 public:
  explicit StatusBarField(QLineEdit& field) : field(&field) {}

  void setText(const QString& text) override;
  void select(int start, int end) override;

 private:
  QPointer<QLineEdit> field;
};

}  // namespace tavu
