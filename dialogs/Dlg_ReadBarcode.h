#pragma once

#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

#include "dialogs/TouchDialog.h"

namespace tavu {

// The barcode reader: a full-screen window in which the user touches the
// marked slots of a sheet's barcode strip one after the other. A touch is
// placed in a slot by its horizontal screen position alone.
class Dlg_ReadBarcode : public TouchDialog {
 public:
  // The prompts, one per point: no more points can be read.
  static constexpr int MAX_COUNT = 5;

  // screenRect: the strip in screen pixels; range slots, count points.
  Dlg_ReadBarcode(const QRectF& screenRect, int range, int count);

  // The slots read, ascending, or none when cancelled, closed, or when
  // count exceeds MAX_COUNT.
  static std::optional<std::vector<int>> getBarcode(const QRectF& screenRect, int range, int count);
  // Covers the screen and says the first prompt; true when every point
  // was confirmed.
  bool makeDialog();

  void touch(const QPoint& screenPoint) override;
  void confirmCandidate() override;
  const std::vector<int>& getCode() const { return barcode; }
  int getCandidate() const { return candidatePoint; }
  const QString& getText() const { return currentText; }

 protected:
  QString cancelText() const override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void prompt(const QString& key);
  // Slot i's left edge on the screen.
  int slotEdge(int i) const;
  void paintDot(QPainter& painter, int slot, const QColor& colour) const;

  std::vector<int> barcode;
  QRectF screenRect;
  int barcodeRange;
  int barcodeCount;
  int pointcount = 0;
  int candidatePoint = -1;
  QString currentText;
};

}  // namespace tavu
