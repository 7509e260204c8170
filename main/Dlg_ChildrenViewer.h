#pragma once

#include "svg/Dom.h"
#include <memory>

#include "dialogs/SDialog.h"

namespace tavu {

class ChildrenViewer;
class KestoCanvas;
class ValueChangedListener;

// Show > Elements List: the elements list in a dialog of its own at the
// right edge of the screen, with Refresh and Close. Not modal: the canvas
// keeps answering while it is open.
class Dlg_ChildrenViewer : public SDialog {
 public:
  Dlg_ChildrenViewer(std::unique_ptr<ValueChangedListener> selectionListener, KestoCanvas& canvas, QWidget* frame);
  ~Dlg_ChildrenViewer() override;

  // Shows the list on the canvas's selection, or on the root element.
  bool edit(bool modal);
  // Lists the canvas's selection, or the root element, afresh.
  void refresh();
  ChildrenViewer& getChildrenViewer() const { return *childrenViewer; }

 private:
  DomNode startNode() const;
  void place();

  std::unique_ptr<ValueChangedListener> selectionListener;
  KestoCanvas& svgCanvas;
  ChildrenViewer* childrenViewer = nullptr;
  bool result = true;
};

}  // namespace tavu
