// The selection: graphics nodes with their outlines in document units.
#include "canvas/KestoCanvas.h"

#include "canvas/KestoUtils.h"
#include "svg/GraphicsNode.h"
#include "svg/RootGraphicsNode.h"

#include <QPolygonF>

namespace tavu {

std::optional<QRectF> KestoCanvas::getNodeBounds(const svg::GraphicsNode* node) {
  if (!node) return std::nullopt;
  const auto bounds = node->bounds();
  if (!bounds) return std::nullopt;
  // Up to the root canvas node, whose own transform is the view's.
  QTransform toDocument;
  for (const svg::GraphicsNode* n = node; n && !dynamic_cast<const svg::RootGraphicsNode*>(n->parent());
       n = n->parent())
    toDocument *= n->transformOrIdentity();
  QPolygonF corners;
  for (const QPointF& corner : QPolygonF(*bounds)) {
    const QPointF mapped = toDocument.map(corner);
    corners.append(QPointF(float(mapped.x()), float(mapped.y())));
  }
  return corners.boundingRect();
}

void KestoCanvas::appendToSelection(svg::GraphicsNode* node) {
  selectedNodes.append(node);
  selectedRects.append(getNodeBounds(node));
}

void KestoCanvas::setSelectedNode(svg::GraphicsNode* node) {
  selectedNodes.clear();
  selectedRects.clear();
  if (node) appendToSelection(node);
  update();
}

void KestoCanvas::addNodeToSelection(svg::GraphicsNode* node) {
  if (selectedNodes.contains(node)) return;
  appendToSelection(node);
  update();
}

void KestoCanvas::toggleNodeSelection(svg::GraphicsNode* node) {
  const qsizetype i = selectedNodes.indexOf(node);
  if (i < 0) {
    appendToSelection(node);
  } else {
    selectedNodes.removeAt(i);
    selectedRects.removeAt(i);
  }
  update();
}

void KestoCanvas::setSelectedElement(const DomNode& node) {
  if (node.isElement()) setSelectedNode(getGraphicsNode(node.toElement()));
}

DomElement KestoCanvas::getSelectedElement() const {
  return selectedNodes.isEmpty() ? DomElement() : getElement(selectedNodes.front());
}

std::optional<QRectF> KestoCanvas::getSelectionRect() const {
  std::optional<QRectF> total;
  for (const auto& rect : selectedRects)
    if (rect) total = total ? total->united(*rect) : *rect;
  return total;
}

void KestoCanvas::drawSelectionRects(QPainter& graphics) const {
  if (selectedNodes.isEmpty()) return;
  const QTransform toCanvas = getViewBoxTransform_VB();
  graphics.setCompositionMode(QPainter::CompositionMode_SourceOver);
  graphics.setRenderHint(QPainter::Antialiasing, false);
  graphics.setPen(QPen(Qt::black, 1));
  graphics.setBrush(Qt::NoBrush);
  for (const auto& rect : selectedRects)
    if (rect) graphics.drawRect(truncatedRect(KestoUtils::getTransformedRect(*rect, toCanvas)));
}

}  // namespace tavu
