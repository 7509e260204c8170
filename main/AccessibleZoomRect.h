#pragma once

#include <QObject>
#include <QPoint>
#include <optional>

#include "canvas/RubberBand.h"
#include "main/AInteractor.h"
#include "main/Main.h"
#include "util/ValueChangedListener.h"

namespace tavu {

// The zoom rectangle for a blind user: each touch proposes a corner, and
// Space (the Selection Mode command) confirms the last one proposed; after
// the second corner the view fits the rectangle and selection mode comes
// back. Every step is spoken. One object per start of the command.
class Main::AccessibleZoomRect : public QObject, public AInteractor, public ValueChangedListener {
 public:
  explicit AccessibleZoomRect(Main& owner) : owner(owner), rubberBand(*owner.svgCanvas) {}

  void startInteraction() override;
  void endInteraction() override;
  // Space: confirms the corner last touched.
  void valueChanged(const QVariant& value) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void confirmSelection();
  void zoom(const QRect& rect);

  Main& owner;
  RubberBand rubberBand;
  int clickCount = 0;
  std::optional<QPoint> clickCandidate;
};

}  // namespace tavu
