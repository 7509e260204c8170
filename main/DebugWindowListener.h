#pragma once

#include <QObject>

#include "main/Main.h"

namespace tavu {

// The debug output window's close box: the window stays hidden at the
// next start too. Show > Debug Output's check mark follows the window.
class Main::DebugWindowListener : public QObject {
 public:
  DebugWindowListener(Main& owner, QObject& debugFrame);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Main& owner;
};

}  // namespace tavu
