#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace tavu {

// The focus listener that buttons, check boxes and lists share: when one
// of them gains the keyboard focus it says what the widget is and holds.
class SFocusListener : public QObject {
 public:
  // The one listener, made on first use; it lives as long as the program.
  static SFocusListener* getListener();

  // The announcement for the widget that gained the focus.
  static QString describe(const QWidget* component);
  void focusGained(const QWidget* component);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  SFocusListener() = default;
};

}  // namespace tavu
