#pragma once

#include <QMainWindow>

#include "main/Main.h"

namespace tavu {

// The main frame. Its X11 window class is MAIN_FRAME_CLASS, by which the
// launcher knows that the program is up.
class Main::AFrame : public QMainWindow {
 public:
  static constexpr const char* MAIN_FRAME_CLASS = "com.norvane.kesto.Main$AFrame";

  // An undecorated frame has neither title bar nor border.
  AFrame(Main& owner, bool undecorated);

  Main& getOwner() const { return owner; }
  // Qt makes the X window anew for the change; it gets the class again.
  void setUndecorated(bool undecorated);

 protected:
  bool event(QEvent* event) override;

 private:
  void setWindowClass();

  Main& owner;
};

}  // namespace tavu
