/*
 * Collects two screen points, each in two steps: touch() stores a candidate and confirmCandidate()
 * copies it into the next place of corners. The first confirmation prompts for the second corner;
 * the second one ends the base class's modal loop with true, and setup() then hands out both
 * points.
 */
#include "dialogs/Dlg_TouchPadSetup.h"

#include "speech/Speech.h"
#include "util/L.h"
#include "util/StandardStreams.h"

namespace tavu {

namespace {

QString message(const char* key) { return L::get(L::MESSAGE, QString::fromLatin1(key)); }

QString pointText(const QPoint& p) { return "[x=" + QString::number(p.x()) + ",y=" + QString::number(p.y()) + "]"; }

}  // namespace

Dlg_TouchPadSetup::Dlg_TouchPadSetup() : TouchDialog(message("TouchPad Calibaration"), QColor(58, 110, 165)) {}

std::optional<Dlg_TouchPadSetup::Corners> Dlg_TouchPadSetup::setup(const QRect& area) {
  Dlg_TouchPadSetup dialog;
  const bool finished = dialog.makeDialog(area);
  // Both corners are logged even after a cancel; one that was not confirmed prints as [x=0,y=0].
  out().println(pointText(dialog.corners[0]));
  out().println(pointText(dialog.corners[1]));
  if (!finished) return std::nullopt;
  return dialog.corners;
}

bool Dlg_TouchPadSetup::makeDialog(const QRect& area) {
  // The prompt has to come before run(), which returns only when the dialog has ended.
  Speech::sayAndDisplay(message("Calibration of Touch Pad.") + u' ' + message("Touch top left corner of the image."));
  return run(area);
}

void Dlg_TouchPadSetup::touch(const QPoint& screenPoint) {
  candidatePoint = screenPoint;
  Speech::sayAndDisplay(message("Press SPACE to confirm"));
}

void Dlg_TouchPadSetup::confirmCandidate() {
  // Space before the first touch does nothing, and the count check keeps the index below within
  // the two corners.
  if (!candidatePoint || pointCount >= 2) return;
  corners[size_t(pointCount++)] = *candidatePoint;
  if (pointCount == 1) {
    Speech::sayAndDisplay(message("Touch bottom right corner of the image"));
    return;
  }
  Speech::sayAndDisplay(message("Calibration finished"));
  finish(true);
}

QString Dlg_TouchPadSetup::cancelText() const { return message("Calibration canceled"); }

}  // namespace tavu
