#pragma once

#include "svg/Dom.h"
#include <QRectF>
#include <QString>
#include <QTransform>
#include <optional>

namespace tavu {

// Geometry and DOM text helpers shared by the document, the canvas and the
// main window's commands. Rectangles are (x, y, width, height); transforms
// map points as Qt's do.
class KestoUtils {
 public:
  // An element's title and desc children and the number of its other
  // child elements.
  struct TitleAndDescription {
    DomElement title;  // null when none
    DomElement desc;   // null when none
    int otherElements = 0;
  };

  KestoUtils() = delete;

  // Maps src onto dst: stretched in x and y, or with keepAspect one scale
  // (the smaller) anchored at dst's top-left corner. A src of zero width
  // or height gives infinite scales.
  static QTransform getViewTransform(const QRectF& src, const QRectF& dst, bool keepAspect);
  // The rectangle spanned by rect's top-left and bottom-right corners after
  // the transform: not a bounding box under rotation, negative sizes under
  // mirroring.
  static QRectF getTransformedRect(const QRectF& rect, const QTransform& transform);

  // The text of the element's children, each piece that is not blank
  // followed by one blank.
  static QString getText(const DomElement& element);
  // An element's text as above, a text node's value, else an empty text.
  static QString getText(const DomNode& node);
  // True for a null or empty text and for white space only.
  static bool isEmptyString(const QString& text);
  static QString stripSpaces(const QString& text);

  // The last title and desc children by tag name, ignoring case and
  // namespace.
  static TitleAndDescription getTitleAndDescription(const DomNode& node);
  // The first child element with exactly that namespace and local name.
  static DomElement getChildWithTag(const DomElement& element, const QString& namespaceUri,
                                     const QString& localName);
  // The same in the SVG namespace.
  static DomElement getChildWithTag(const DomElement& element, const QString& localName);
  // The value of the first child of the element's SVG title; none without
  // a title.
  static std::optional<QString> getElementTitle(const DomElement& element);
  // The value of a node's first child: empty without a child or a value.
  static QString firstChildValue(const DomNode& node);
};

}  // namespace tavu
