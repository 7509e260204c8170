/*
 * Opens a library only if it proves readable, and brings differently written paths into one
 * comparable form.
 */
#include "dialogs/ReadableLibrary.h"

#include <QDir>

#include "barcode/BarcodeManager.h"
#include "barcode/BarcodePaths.h"
#include "dialogs/Dlg_Message.h"
#include "util/L.h"

namespace tavu {

std::shared_ptr<BarcodeManager> openReadableLibrary(const QString& path, const QString& userFolder, QWidget* owner) {
  auto library = std::make_shared<BarcodeManager>(path, userFolder);
  if (library->isReadable()) return library;
  Dlg_Message::show(owner, L::get(L::MESSAGE, QStringLiteral("can't load file:")) + u' ' + library->getFilePath());
  return nullptr;
}

QString libraryPathOf(const QString& path, const QString& userFolder) {
  // With the folder "/data", "a/b" is looked up as "/data/a/b", while an absolute path ignores the
  // folder.
  return canonicalPath(QDir::isAbsolutePath(path) ? path : userFolder + u'/' + path);
}

}  // namespace tavu
