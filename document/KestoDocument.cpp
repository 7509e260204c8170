#include "document/KestoDocument.h"

#include "canvas/KestoCanvas.h"
#include "canvas/KestoUtils.h"
#include "canvas/TraceText.h"
#include "svg/ImageNode.h"
#include "svg/ShapeNode.h"
#include "svg/SvgNames.h"
#include "svg/TextNode.h"
#include "util/StandardStreams.h"

namespace tavu {

namespace {

// Text, shapes and images are what a rectangle selects; groups are not.
bool isSelectable(const svg::GraphicsNode* node) {
  return dynamic_cast<const svg::TextNode*>(node) || dynamic_cast<const svg::ShapeNode*>(node) ||
         dynamic_cast<const svg::ImageNode*>(node);
}

// Overlap with positive area: touching edges and outlines without width
// or height never overlap.
bool overlaps(const QRectF& q, const QRectF& r) {
  return q.width() > 0 && q.height() > 0 && r.width() > 0 && r.height() > 0 && r.x() + r.width() > q.x() &&
         r.y() + r.height() > q.y() && r.x() < q.x() + q.width() && r.y() < q.y() + q.height();
}

// The descendants in the SVG namespace with the local name, or all of them
// for "*", in document order.
void collectElements(const DomElement& parent, const QString& tag, QList<DomElement>& elements) {
  for (DomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
    if (child.namespaceURI() == svg::SVG_NAMESPACE && (tag == u"*" || child.localName() == tag))
      elements.append(child);
    collectElements(child, tag, elements);
  }
}

}  // namespace

KestoDocument::KestoDocument(KestoCanvas& canvas) : svgCanvas(canvas) {}

void KestoDocument::setDocument(std::shared_ptr<DomDocument> newDocument) {
  document = std::move(newDocument);
  out().println(toString() + ".setDocument(" + (document ? traceText(document->documentElement())
                                                          : QStringLiteral("none")) + ")");
}

DomElement KestoDocument::getRoot() const { return document ? document->documentElement() : DomElement(); }

std::optional<QString> KestoDocument::getDocumentTitle() const {
  if (!document) return QString();
  const DomElement title = KestoUtils::getChildWithTag(getRoot(), QStringLiteral("title"));
  if (title.isNull()) return std::nullopt;
  return KestoUtils::firstChildValue(title);
}

void KestoDocument::selectElements(int x, int y, int width, int height, const QString& tag) {
  svgCanvas.clearSelection();
  const int w = width > 0 ? width : 1;
  const int h = height > 0 ? height : 1;
  const QTransform toDocument = svgCanvas.getViewBoxTransform_VB().inverted();
  const QPointF p1 = toDocument.map(QPointF(x, y));
  const QPointF p2 = toDocument.map(QPointF(double(x) + w, double(y) + h));
  const QRectF query(p1.x(), p1.y(), p2.x() - p1.x(), p2.y() - p1.y());
  QList<DomElement> elements;
  collectElements(getRoot(), tag, elements);
  for (const DomElement& element : elements) {
    svg::GraphicsNode* node = svgCanvas.getGraphicsNode(element);
    if (!isSelectable(node)) continue;
    const auto outline = KestoCanvas::getNodeBounds(node);
    if (!outline || !overlaps(query, *outline)) continue;
    svgCanvas.addNodeToSelection(node);
    out().println("added gnode: " + traceText(node) + ", svgnode: " + traceText(element));
  }
}

QString KestoDocument::toString() const {
  return "KestoDocument[" + filePath.value_or(QStringLiteral("none")) + "]";
}

}  // namespace tavu
