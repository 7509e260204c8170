#pragma once

#include "svg/Dom.h"
#include <QByteArray>
#include <QString>

namespace tavu::test {

// The markup of a node, for tests to compare whole trees: elements by
// qualified name with their attributes in order and no namespace
// declarations, "<e/>" when empty, text escaped.
QString markupOf(const DomNode& node);

// The document the loader makes of markup that must be a drawing; fails
// the calling test when it is not.
DomDocument parsedDocument(const QByteArray& svg);

}  // namespace tavu::test
