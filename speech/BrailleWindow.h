#pragma once

#include <QString>

namespace tavu {

// The status-bar text field that shows what is spoken (the program's
// braille display line). Speech calls it from whatever thread speaks, so an
// implementation on a widget hands the change to the GUI thread.
class BrailleWindow {
 public:
  virtual ~BrailleWindow() = default;
  // Replaces the field's text.
  virtual void setText(const QString& text) = 0;
  // Selects the characters from start to end.
  virtual void select(int start, int end) = 0;
};

}  // namespace tavu
