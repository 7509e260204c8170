#pragma once

#include <QObject>

#include "main/Main.h"

namespace tavu {

// The window events of one main frame: closing it ends the program; its
// first activation starts the accessibility hooks for it.
class Main::MainWindowAdapter : public QObject {
 public:
  // A child of the frame, whose events it watches.
  MainWindowAdapter(Main& owner, QObject* frame);

  void windowClosing();
  void windowActivated();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Main& owner;
  bool firstTime = true;
};

}  // namespace tavu
