#pragma once

#include "svg/Dom.h"
#include <QString>

namespace tavu::svg {

inline const QString SVG_NAMESPACE = QStringLiteral("http://www.w3.org/2000/svg");
inline const QString XLINK_NAMESPACE = QStringLiteral("http://www.w3.org/1999/xlink");
inline const QString XML_NAMESPACE = QStringLiteral("http://www.w3.org/XML/1998/namespace");

inline bool isSvgElement(const DomElement& element, const char16_t* localName) {
  return element.namespaceURI() == SVG_NAMESPACE && element.localName() == QStringView(localName);
}

// The href of an element: SVG 2's plain href, else xlink:href.
inline QString hrefOf(const DomElement& element) {
  if (element.hasAttribute(QStringLiteral("href"))) return element.attribute(QStringLiteral("href"));
  return element.attributeNS(XLINK_NAMESPACE, QStringLiteral("href"));
}

}  // namespace tavu::svg
