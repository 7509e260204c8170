// The exploration commands: Find Element, the elements list and the
// filling of form fields.
#include "main/ChildrenViewerSelectionListener.h"
#include "main/AFrame.h"
#include "main/Dlg_ChildrenViewer.h"
#include "main/FindElementListener.h"
#include "main/Main.h"

namespace tavu {

Main::FindElementListener& Main::getFindElementListener() {
  if (!findElementListener) findElementListener = new FindElementListener(*this);
  return *findElementListener;
}

void Main::findElementCommand() { getFindElementListener().actionPerformed(); }

Dlg_ChildrenViewer* Main::getChildrenViewer() const { return dlg_childrenViewer; }

// The one elements list, kept once made.
void Main::showChildrenDialog() {
  if (!dlg_childrenViewer)
    dlg_childrenViewer =
        new Dlg_ChildrenViewer(std::make_unique<ChildrenViewerSelectionListener>(*svgCanvas), *svgCanvas, frame);
  dlg_childrenViewer->edit(false);
}

}  // namespace tavu
