#pragma once

#include <QByteArray>
#include <QHash>

namespace tavu::svg {

// The glyph for glyph substitutions an OpenType feature of a face makes
// (vertical alternates, small capitals), as its GSUB table lists them in
// single substitutions, reached directly or through extensions. Empty for
// a table that is missing, malformed or without the feature.
QHash<quint32, quint32> singleSubstitutions(const QByteArray& gsub, const QByteArray& featureTag);

}  // namespace tavu::svg
