// The selection commands: say the selection, and select texts or elements
// by a rectangle.
#include "canvas/KestoCanvas.h"
#include "main/Main.h"
#include "main/OnSelectListener.h"

namespace tavu {

void Main::sayDescription() { sayAndDisplay(svgCanvas->getDescription()); }

// One rectangle at a time.
void Main::selectText() {
  selectElementsListener->cancel();
  selectTextListener->actionPerformed();
}

void Main::selectElements() {
  selectTextListener->cancel();
  selectElementsListener->actionPerformed();
}

}  // namespace tavu
