#pragma once

namespace tavu {

// A pointer mode of the canvas. The main window holds the current one;
// while it runs it takes the canvas's mouse events.
class AInteractor {
 public:
  virtual ~AInteractor() = default;
  // Takes the canvas's mouse events.
  virtual void startInteraction() = 0;
  // Gives them back.
  virtual void endInteraction() = 0;
};

}  // namespace tavu
