#pragma once

#include "svg/dom/DomAttr.h"
#include "svg/dom/DomDocument.h"
#include "svg/dom/DomElement.h"
#include "svg/dom/DomNamedNodeMap.h"
#include "svg/dom/DomNode.h"
#include "svg/dom/DomNodeList.h"

// The document model every area reads and edits the drawing through.
namespace tavu {
using svg::DomAttr;
using svg::DomDocument;
using svg::DomElement;
using svg::DomNamedNodeMap;
using svg::DomNode;
using svg::DomNodeList;
}  // namespace tavu
