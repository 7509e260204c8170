#pragma once

#include <QObject>

#include "main/Main.h"

namespace tavu {

// The debug output window's close box: the window stays hidden at the
// next start too.
class Main::DebugWindowListener : public QObject {
 public:
  explicit DebugWindowListener(QObject& debugFrame);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tavu
