#pragma once

#include "main/Main.h"
#include "util/ValueChangedListener.h"

namespace tavu {

// Makes the element that the elements list stands on the canvas's
// selection.
class Main::ChildrenViewerSelectionListener : public ValueChangedListener {
 public:
  explicit ChildrenViewerSelectionListener(KestoCanvas& canvas) : canvas(canvas) {}
  // A DOM node selects its element; anything else is ignored.
  void valueChanged(const QVariant& value) override;

 private:
  KestoCanvas& canvas;
};

}  // namespace tavu
