#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

namespace tavu {

// The focus listener that buttons, check boxes and lists share: when one
// of them gains the keyboard focus it says what the widget is and holds.
class SFocusListener : public QObject {
 public:
  // The one listener, made on first use; it lives as long as the program.
  static SFocusListener* getListener();

  // The announcement for the widget that gained the focus.
  static QString describe(const QWidget* component);
  // False for the focus-in a dialog sends its focus widget as it shows,
  // before its window is active: the activation's focus-in follows, and a
  // focus change is spoken once.
  static bool isFocusChange(const QWidget& component) { return component.hasFocus(); }
  void focusGained(const QWidget* component);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  SFocusListener() = default;
};

}  // namespace tavu
