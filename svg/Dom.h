#pragma once

#include <QDomDocument>

namespace tavu::svg {

// The document model every area reads and edits the drawing through.
using DomAttr = QDomAttr;
using DomDocument = QDomDocument;
using DomElement = QDomElement;
using DomNamedNodeMap = QDomNamedNodeMap;
using DomNode = QDomNode;
using DomNodeList = QDomNodeList;

}  // namespace tavu::svg

namespace tavu {
using svg::DomAttr;
using svg::DomDocument;
using svg::DomElement;
using svg::DomNamedNodeMap;
using svg::DomNode;
using svg::DomNodeList;
}  // namespace tavu
