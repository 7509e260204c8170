#pragma once

#include "svg/Dom.h"
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <optional>

namespace tavu {

namespace svg {
class GraphicsNode;
}

// The text forms of the trace lines the canvas and the document print;
// "none" stands for what is absent.
QString traceText(double value);
QString traceText(const QPointF& point);
QString traceText(const QRectF& rect);
QString traceText(const std::optional<QRectF>& rect);
QString traceText(const QTransform& transform);
// The node's kind and address: "ShapeNode@0x55d0c2a0".
QString traceText(const svg::GraphicsNode* node);
// An element as its start tag with its id: <rect id="r1">.
QString traceText(const DomNode& node);

}  // namespace tavu
