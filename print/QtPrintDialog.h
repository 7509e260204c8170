#pragma once

#include <functional>

#include "print/PrintDialog.h"

class QWidget;

namespace tavu {

// The platform's print dialog (QPrintDialog). Widgets live on the GUI
// thread only, so a print worker that asks for the dialog waits there, in a
// blocking queued call, until the user closed it.
class QtPrintDialog : public PrintDialog {
 public:
  // owner: the window the dialog belongs to, asked for on the GUI thread
  // each time the dialog is shown; none gives a dialog without owner.
  explicit QtPrintDialog(std::function<QWidget*()> owner = {});

  // Never call it from a thread that the GUI thread waits for.
  bool show(QPrinter& printer) override;

 private:
  bool showHere(QPrinter& printer);

  std::function<QWidget*()> owner_;
};

}  // namespace tavu
