// The exploration commands: Find Element, the elements list and the
// filling of form fields.
#include "main/FindElementListener.h"
#include "main/Main.h"

namespace tavu {

Main::FindElementListener& Main::getFindElementListener() {
  if (!findElementListener) findElementListener = new FindElementListener(*this);
  return *findElementListener;
}

void Main::findElementCommand() { getFindElementListener().actionPerformed(); }

}  // namespace tavu
