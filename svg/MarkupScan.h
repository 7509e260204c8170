#pragma once

#include <QByteArray>
#include <QString>

namespace tavu::svg {

// Looks through a document's raw bytes, before the XML reader does, for
// what would cost the reader time or memory out of all proportion to the
// file: a start tag with too many attributes, entity references that
// expand too far. The reason to refuse the document, or an empty string.
QString refusalBeforeReading(const QByteArray& bytes);

}  // namespace tavu::svg
