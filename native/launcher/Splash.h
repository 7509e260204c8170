#pragma once

#include <QDialog>

namespace tavu::launcher {

// The picture shown while the main program starts: borderless, above other
// windows, centred on the screen. The user cannot close it; the launcher
// does, through finish().
class Splash : public QDialog {
 public:
  static constexpr int WIDTH = 504, HEIGHT = 360;

  Splash();

  // Closes the splash for good.
  void finish();

  // Escape and closing the window end up here: swallowed.
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace tavu::launcher
