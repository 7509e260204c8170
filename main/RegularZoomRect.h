#pragma once

#include <QObject>

#include "canvas/RubberBand.h"
#include "main/AInteractor.h"
#include "main/Main.h"

namespace tavu {

// The zoom rectangle for a sighted user: a drag with the mouse marks it,
// and the view fits it when the button is let go. One object per start of
// the command.
class Main::RegularZoomRect : public QObject, public AInteractor {
 public:
  // Narrower or lower rectangles are taken for a slip.
  static constexpr int MIN_SIZE = 15;

  explicit RegularZoomRect(Main& owner) : owner(owner), rubberBand(*owner.svgCanvas) {}

  void startInteraction() override;
  void endInteraction() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void mouseReleased();

  Main& owner;
  RubberBand rubberBand;
};

}  // namespace tavu
