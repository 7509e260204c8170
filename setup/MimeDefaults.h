#pragma once

#include <QString>
#include <QStringList>

namespace tavu::setup {

// The text of a mimeapps.list in which desktopId is the default handler of
// each of types: their lines in [Default Applications] are replaced, or
// added at the section's end (the section is added when missing); every
// other line stays as it was.
QString withDefaultHandler(const QString& mimeappsText, const QStringList& types, const QString& desktopId);

}  // namespace tavu::setup
