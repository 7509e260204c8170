#pragma once

#include <QObject>

#include "main/Main.h"

class QDropEvent;

namespace tavu {

// Files dropped onto the main frame: the first one is opened.
class Main::MyDropTarget : public QObject {
 public:
  explicit MyDropTarget(Main& owner) : owner(owner) {}

  void drop(QDropEvent& event);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Main& owner;
};

}  // namespace tavu
