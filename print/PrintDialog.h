#pragma once

class QPrinter;

namespace tavu {

// The print dialog a printer job shows before it prints: the program's is
// QtPrintDialog; tests put one there that prints to a PDF file.
class PrintDialog {
 public:
  virtual ~PrintDialog() = default;
  // Lets the user choose the printer and its options; false when the user
  // cancelled. Called on the print worker thread.
  virtual bool show(QPrinter& printer) = 0;
};

}  // namespace tavu
