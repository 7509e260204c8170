#include "main/OnSelectListener.h"

#include <QMouseEvent>

#include "canvas/KestoCanvas.h"
#include "document/KestoDocument.h"
#include "util/L.h"
#include "util/StandardStreams.h"

namespace tavu {

// Installed once however often it starts: each release counts once.
void Main::OnSelectListener::actionPerformed() {
  clickCount = 0;
  rubberBand.stop();
  owner.svgCanvas->clearSelection();
  if (!waiting) owner.svgCanvas->installEventFilter(this);
  waiting = true;
  owner.svgCanvas->setCursor(owner.cursors[size_t(cursor)]);
  owner.sayAndDisplay(L::get(L::MESSAGE, QStringLiteral("Click upper left corner of rectangle to select items.")));
}

void Main::OnSelectListener::cancel() {
  if (waiting) stopWaiting();
}

void Main::OnSelectListener::stopWaiting() {
  owner.svgCanvas->removeEventFilter(this);
  waiting = false;
  rubberBand.stop();
  owner.svgCanvas->setCursor(owner.cursors[cursorStandart]);
}

bool Main::OnSelectListener::eventFilter(QObject* watched, QEvent* event) {
  if (watched != owner.svgCanvas) return false;
  const auto* mouse = static_cast<const QMouseEvent*>(event);
  if (event->type() == QEvent::MouseButtonRelease)
    mouseReleased(mouse->position().toPoint());
  else if (event->type() == QEvent::MouseMove && clickCount == 1)
    rubberBand.moveTo(mouse->position().toPoint());
  return false;
}

void Main::OnSelectListener::mouseReleased(const QPoint& point) {
  ++clickCount;
  out().println("click count: " + QString::number(clickCount));
  if (clickCount == 1) {
    rubberBand.start(point);
    owner.sayAndDisplay(L::get(L::MESSAGE, QStringLiteral("Click bottom right corner of rectangle to select items.")));
    return;
  }
  finish();
}

// The rectangle is the band as the pointer last moved it.
void Main::OnSelectListener::finish() {
  const QRect rect = rubberBand.getRect();
  stopWaiting();
  owner.svgDocument->selectElements(rect.x(), rect.y(), rect.width(), rect.height(), selectionTag);
  const int count = owner.svgCanvas->getSelectionCount();
  if (count == 0)
    owner.sayAndDisplay(L::get(L::MESSAGE, QStringLiteral("Nothing was selected.")));
  else if (count == 1)
    owner.sayAndDisplay(L::get(L::MESSAGE, QStringLiteral("one element was selected.")));
  else
    owner.sayAndDisplay(L::get(L::MESSAGE, QStringLiteral("elements selected:")) + u' ' + QString::number(count));
}

}  // namespace tavu
