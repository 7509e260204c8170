#pragma once

#include <QString>
#include <memory>

class QWidget;

namespace tavu {

class BarcodeManager;

// The library of the file at path (a relative one in userFolder). A file
// that is there but cannot be read as a library is reported in a message
// box over owner and gives none, so that the caller keeps what it has.
std::shared_ptr<BarcodeManager> openReadableLibrary(const QString& path, const QString& userFolder, QWidget* owner);

// The library file that path names, in the canonical form that compares
// equal whichever way it is written; a relative path lies in userFolder.
QString libraryPathOf(const QString& path, const QString& userFolder);

}  // namespace tavu
