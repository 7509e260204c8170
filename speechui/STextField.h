#pragma once

#include <QLineEdit>

#include "speechui/CaretEcho.h"
#include "speechui/Literal.h"

namespace tavu {

// A one-line text field that says its description and text when it gains
// the focus, each typed character, the text the caret passes over and its
// whole text on Home and End. While focused it mirrors its text, after the
// description, into the status bar with the caret range selected there.
class STextField : public QLineEdit {
 public:
  static constexpr int MAX_TEXT_LENGTH = 80;
  static constexpr int MAX_SAID_TEXT_LENGTH = 80;

  explicit STextField(QWidget* parent = nullptr);
  // As wide as the text, at most MAX_TEXT_LENGTH columns.
  explicit STextField(const QString& text, QWidget* parent = nullptr);
  // The description is looked up in "UI_DESCRIPTION".
  STextField(const QString& text, const QString& key, QWidget* parent = nullptr);
  STextField(const QString& text, const Literal& description, QWidget* parent = nullptr);

  const QString& getDescription() const { return desc; }
  // Says a typed character (the catalogue's "space" and "dash" for those).
  static void sayChar(QChar character);

  QSize sizeHint() const override;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void caretMoved(int position);

  QString desc;
  int columns = 0;
  bool isFocused = false;
  // Set while a typed character goes in: the caret then moves past it
  // without an echo of its own.
  bool inserting = false;
  QString prefix;
  int prefixLength = 0;
  CaretEcho listener{true};
};

}  // namespace tavu
