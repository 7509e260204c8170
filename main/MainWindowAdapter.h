#pragma once

#include <QObject>

#include "main/Main.h"

namespace tavu {

// The window events of the main frame: closing it ends the program; its
// first activation starts the accessibility hooks; its state changes switch
// it between full screen and its normal bounds, which moves and resizes
// keep in the settings.
class Main::MainWindowAdapter : public QObject {
 public:
  // A child of the frame, whose events it watches.
  MainWindowAdapter(Main& owner, QObject* frame);

  void windowClosing();
  void windowActivated();
  void windowStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Main& owner;
  bool firstTime = true;
};

}  // namespace tavu
