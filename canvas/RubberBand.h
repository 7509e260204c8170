#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>

#include "canvas/KestoCanvas.h"
#include "svg/Overlay.h"

namespace tavu {

// The rectangle that follows the pointer while the user marks an area of
// the drawing: an overlay of the canvas from start to stop, painted
// inverting what lies under it. While it shows, the canvas tracks the
// pointer, so that moves without a button arrive too.
class RubberBand : public svg::Overlay {
 public:
  explicit RubberBand(KestoCanvas& canvas) : canvas(&canvas) {}
  ~RubberBand() override;
  RubberBand(const RubberBand&) = delete;
  RubberBand& operator=(const RubberBand&) = delete;

  // Shows it at the corner, one pixel wide and high.
  void start(const QPoint& corner);
  // Spans it from the corner to the point; width and height are never
  // negative.
  void moveTo(const QPoint& point);
  // Takes it off the canvas; its rectangle stays as it was.
  void stop();
  bool isShown() const { return shown; }
  // Canvas pixels.
  const QRect& getRect() const { return rect; }
  const QPoint& getCorner() const { return corner; }

  void paint(QPainter& graphics) override;

  // The rectangle spanned by two points, as the band spans it.
  static QRect spanned(const QPoint& from, const QPoint& to);

 private:
  // The canvas may go first when the program ends.
  QPointer<KestoCanvas> canvas;
  QPoint corner;
  QRect rect;
  bool shown = false;
};

}  // namespace tavu
