#pragma once

#include <QObject>

#include "main/Main.h"

namespace tavu {

// The window events of one main frame: closing it ends the program.
class Main::MainWindowAdapter : public QObject {
 public:
  // A child of the frame, whose events it watches.
  MainWindowAdapter(Main& owner, QObject* frame);

  void windowClosing();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Main& owner;
};

}  // namespace tavu
