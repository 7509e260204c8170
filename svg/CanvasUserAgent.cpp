#include "svg/CanvasUserAgent.h"

#include "svg/SVGCanvas.h"

#include <QMetaObject>

namespace tavu::svg {

CanvasUserAgent::CanvasUserAgent(SVGCanvas* canvas, std::shared_ptr<UserAgent> given)
    : canvas_(canvas), given_(given ? std::move(given) : std::make_shared<UserAgent>()) {}

void CanvasUserAgent::setSVGCursor(const QCursor& cursor) {
  QMetaObject::invokeMethod(canvas_, [canvas = canvas_, cursor] { canvas->setCursor(cursor); },
                            Qt::QueuedConnection);
}

}  // namespace tavu::svg
