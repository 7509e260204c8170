#pragma once

#include <QPlainTextEdit>

#include "speechui/CaretEcho.h"

namespace tavu {

// A text area of several lines that echoes like the text field, but
// unbuffered (out of the spoken history, never cut) and showing in the
// status bar only what it says at length.
class STextArea : public QPlainTextEdit {
 public:
  // The description is said as it stands, before the text.
  STextArea(const QString& text, const QString& description, int rows, int columns, QWidget* parent = nullptr);

  void setRows(int rows);
  void setColumns(int columns);
  // Read-only, with the caret still moving by keyboard so that the text
  // can be reviewed by ear; Tab moves on to the next control.
  void makeReadOnly();
  // Says a typed character (the English "space" and "dash" for those).
  static void sayChar(QChar character);

  QSize sizeHint() const override;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void caretMoved();
  void sayAndShow(const QString& text);

  QString desc;
  int rows, columns;
  bool inserting = false;
  CaretEcho echo{false};
};

}  // namespace tavu
