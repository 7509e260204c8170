#pragma once

#include <QString>

#include "dialogs/SDialog.h"

namespace tavu {

// The program's message box: a text, already localised, and its buttons.
// The text takes the focus first and so is spoken as the box opens; each
// button says its description when it gains the focus. Enter presses the
// focused button, else the default one.
class Dlg_Message : public SDialog {
 public:
  // Types.
  static constexpr int MB_OK = 1, MB_YESNOCANCEL = 2, MB_YESNO = 3;
  // Answers; CANCEL also when the box is closed without a button.
  static constexpr int YES = 1, NO = 2, CANCEL = 3, OK = 4;

  // Builds the box, without showing it.
  Dlg_Message(QWidget* frame, const QString& text, int type);

  // Shows the box modally and returns the answer; without a display the
  // text is only logged and the answer is CANCEL.
  int show();
  // An OK box; its answer does not matter.
  static void show(QWidget* frame, const QString& text);
  int getResult() const { return answer; }
  QWidget* getMessageComponent() const { return messageComponent; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* makeMessageComponent(const QString& text);
  QWidget* makeButtons();
  void addButton(QWidget* panel, const QString& key, int value, int column);
  void onAction(int value);

  int type;
  int answer = CANCEL;
  QString text;
  QWidget* messageComponent = nullptr;
};

}  // namespace tavu
