#include "canvas/KestoUtils.h"

#include "svg/SvgNames.h"
#include "util/WhiteSpace.h"

#include <algorithm>

namespace tavu {

QTransform KestoUtils::getViewTransform(const QRectF& src, const QRectF& dst, bool keepAspect) {
  double sx = dst.width() / src.width();
  double sy = dst.height() / src.height();
  if (keepAspect) sx = sy = sx >= sy ? sy : sx;
  return QTransform::fromTranslate(-src.x(), -src.y()) * QTransform::fromScale(sx, sy) *
         QTransform::fromTranslate(dst.x(), dst.y());
}

QRectF KestoUtils::getTransformedRect(const QRectF& rect, const QTransform& transform) {
  const QPointF p1 = transform.map(rect.topLeft());
  const QPointF p2 = transform.map(QPointF(rect.x() + rect.width(), rect.y() + rect.height()));
  return QRectF(p1.x(), p1.y(), p2.x() - p1.x(), p2.y() - p1.y());
}

QString KestoUtils::getText(const DomElement& element) {
  QString text;
  for (DomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
    QString piece;
    if (child.isElement())
      piece = getText(child.toElement());
    else if (child.nodeType() == DomNode::TextNode)
      piece = child.nodeValue();
    if (!isEmptyString(piece)) text += piece + u' ';
  }
  return text;
}

QString KestoUtils::getText(const DomNode& node) {
  if (node.isElement()) return getText(node.toElement());
  if (node.nodeType() == DomNode::TextNode) return node.nodeValue();
  return QString();
}

bool KestoUtils::isEmptyString(const QString& text) { return std::all_of(text.begin(), text.end(), isWhiteSpace); }

QString KestoUtils::stripSpaces(const QString& text) { return text.isEmpty() ? text : stripWhiteSpace(text); }

KestoUtils::TitleAndDescription KestoUtils::getTitleAndDescription(const DomNode& node) {
  TitleAndDescription result;
  for (DomElement child = node.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
    if (child.tagName().compare(u"desc", Qt::CaseInsensitive) == 0)
      result.desc = child;
    else if (child.tagName().compare(u"title", Qt::CaseInsensitive) == 0)
      result.title = child;
    else
      ++result.otherElements;
  }
  return result;
}

DomElement KestoUtils::getChildWithTag(const DomElement& element, const QString& namespaceUri,
                                        const QString& localName) {
  for (DomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
    if (child.namespaceURI() == namespaceUri && child.localName() == localName) return child;
  return DomElement();
}

DomElement KestoUtils::getChildWithTag(const DomElement& element, const QString& localName) {
  return getChildWithTag(element, svg::SVG_NAMESPACE, localName);
}

std::optional<QString> KestoUtils::getElementTitle(const DomElement& element) {
  const DomElement title = getChildWithTag(element, QStringLiteral("title"));
  if (title.isNull()) return std::nullopt;
  return firstChildValue(title);
}

QString KestoUtils::firstChildValue(const DomNode& node) { return node.firstChild().nodeValue(); }

}  // namespace tavu
