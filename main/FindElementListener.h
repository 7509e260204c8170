#pragma once

#include "svg/Dom.h"
#include <QObject>
#include <QPointF>
#include <QTimer>

#include "main/AInteractor.h"
#include "main/Main.h"

namespace tavu {

namespace svg {
class GraphicsNode;
}

// Find Element: the user picks a titled element from a list, and then each
// touch says which way to move towards it ("left", "right", "up", "down")
// until one lands on it ("found:" and its title). A find ends three seconds
// after the hit, or at once with Space (Selection Mode).
class Main::FindElementListener : public QObject, public AInteractor {
 public:
  // The pause after a hit, so that "found:" is heard before selection mode
  // returns.
  static constexpr int FOUND_PAUSE_MS = 3000;

  explicit FindElementListener(Main& owner);

  // The command: the chooser, then the search.
  void actionPerformed();
  // Takes the canvas's presses, with the find cursor.
  void startInteraction() override;
  void endInteraction() override;
  void mousePressed(const QPointF& point);

  // The "MESSAGE" key of the way from a touch towards the element's centre,
  // dx and dy being the touch's offset from the centre (y down).
  static const char* directionWord(int dx, int dy);
  // True during the pause after a hit.
  bool isPausing() const { return pause.isActive(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void startSearch(const DomElement& element, const QString& title);
  // The element's graphics node in the installed tree; none when it has
  // none or no bounds there.
  svg::GraphicsNode* findableNode() const;
  // The element's centre in canvas pixels, as the view shows it now.
  QPoint center(const svg::GraphicsNode& node) const;

  Main& owner;
  QString titleToFind;
  DomElement elementToFind;
  QTimer pause;
};

}  // namespace tavu
