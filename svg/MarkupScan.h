#pragma once

#include <QByteArray>
#include <QString>

namespace tavu::svg {

// Looks through a document's raw bytes, before the XML reader does, for
// what would cost the reader time or memory out of all proportion to the
// file: a start tag with too many attributes, entity references that
// expand too far. The reason to refuse the document, or an empty string.
QString refusalBeforeReading(const QByteArray& bytes);

// The bytes with each reference in content to an internal entity whose
// value holds markup replaced by that value, as the XML reader would read
// it: the reader refuses a prefixed name in such a value when the prefix
// is declared outside it. Only for bytes that refusalBeforeReading passed,
// which bounds how far the references expand.
QByteArray withMarkupEntitiesExpanded(const QByteArray& bytes);

}  // namespace tavu::svg
