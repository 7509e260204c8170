#pragma once

#include <QPoint>
#include <array>
#include <optional>

#include "dialogs/TouchDialog.h"

namespace tavu {

// The touch-pad calibration: laid over the canvas, it collects the screen
// positions of two opposite corners of a printed rectangle, top-left first.
class Dlg_TouchPadSetup : public TouchDialog {
 public:
  using Corners = std::array<QPoint, 2>;

  Dlg_TouchPadSetup();

  // The two corners touched over the area, or none when cancelled.
  static std::optional<Corners> setup(const QRect& area);
  // Shows the dialog over the area and says the first prompt; true when
  // both corners were confirmed.
  bool makeDialog(const QRect& area);

  // A touch replaces the candidate, never a confirmed corner.
  void touch(const QPoint& screenPoint) override;
  // Confirms the candidate, which stays: Space again confirms it again.
  void confirmCandidate() override;
  const Corners& getCorners() const { return corners; }
  int getPointCount() const { return pointCount; }

 protected:
  QString cancelText() const override;

 private:
  Corners corners;
  std::optional<QPoint> candidatePoint;
  int pointCount = 0;
};

}  // namespace tavu
