#pragma once

#include "dialogs/SDialog.h"

class QPushButton;

namespace tavu {

class STextArea;

// The last spoken texts, one a line, in a speaking text area, with a Close
// button; Tab in the text goes to Close.
class Dlg_SpeechOverview : public SDialog {
 public:
  static constexpr int ROWS = 25, COLUMNS = 50;

  explicit Dlg_SpeechOverview(QWidget* frame);

  // Shows the text modally; false once closed.
  bool edit(const QString& text);
  bool getResult() const { return result; }
  STextArea* getTextArea() const { return textArea; }
  QPushButton* getCloseButton() const { return closeButton; }

 protected:
  // Escape and the close box.
  void reject() override { onClose(); }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void onClose();

  STextArea* textArea;
  QPushButton* closeButton = nullptr;
  bool result = true;
};

}  // namespace tavu
