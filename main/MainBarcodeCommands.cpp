// The barcode library commands of the Barcodes menu, File > Open from
// index and Help > About.
#include <QDir>
#include <QFileInfo>

#include "barcode/BarcodeManager.h"
#include "barcode/BarcodePaths.h"
#include "canvas/KestoCanvas.h"
#include "dialogs/Dlg_About.h"
#include "dialogs/Dlg_File.h"
#include "dialogs/Dlg_Message.h"
#include "dialogs/Dlg_OpenFromIndex.h"
#include "dialogs/Dlg_Recent.h"
#include "dialogs/ReadableLibrary.h"
#include "main/AFrame.h"
#include "main/Main.h"
#include "main/Version.h"
#include "params/Preferences.h"
#include "util/L.h"
#include "util/StandardStreams.h"

namespace tavu {

namespace {

// Keep this in lower case: onSaveBarcodeLibraryAs lowercases the name before testing its ending,
// so with a capital here a name that already has the extension would get it twice.
const QString LIBRARY_EXTENSION = QStringLiteral(".tavu");

}  // namespace

void Main::onAbout() {
  Dlg_About(frame, Version::getVersion()).edit();
  frame->activateWindow();
  svgCanvas->setFocus();
}

void Main::onOpenFromIndex() {
  setSelectionMode();
  canDiscardChanges();
  Dlg_OpenFromIndex dialog(frame, barcodeManager, Preferences::RecentBarcodeFiles, userHome);
  if (dialog.edit() != Dlg_OpenFromIndex::ACTION_OK) return;
  // On OK the dialog's manager replaces the current one even when there is no barcode data to
  // load; any other result leaves the library in use.
  barcodeManager = dialog.getBarcodeManager();
  if (dialog.getBarcodeData()) loadFile(*dialog.getBarcodeData());
}

QString Main::libraryStartFolder() const {
  // lastFolder is shared with File > Open, so the library dialogs follow the folder last used
  // there.
  return lastFolder.isEmpty() ? barcodeManager->getFolderPath() : lastFolder;
}

void Main::onOpenBarcodeLibrary() {
  setSelectionMode();
  Dlg_File dialog(libraryStartFolder(), frame);
  dialog.setFiltersInEveryMode(BarcodeManager::FILE_NAME_FILTER);
  if (!dialog.showOpenDialog(frame, L::get(L::TITLE, QStringLiteral("Open File")))) return;
  lastFolder = dialog.getDirectory();
  openBarcodeLibraryFile(QDir(dialog.getDirectory()).filePath(dialog.getFile()));
}

void Main::onRecentBarcodeLibrary() {
  setSelectionMode();
  ParameterStringArray& recent = Preferences::RecentBarcodeFiles;
  Dlg_Recent dialog(frame, recent, recent.getItemCount() > 0 ? std::optional(recent.getValue(0)) : std::nullopt);
  if (!dialog.edit() || !dialog.getSelectedFile()) return;
  openRecentBarcodeLibrary(*dialog.getSelectedFile());
}

void Main::onSaveBarcodeLibraryAs() {
  setSelectionMode();
  Dlg_File dialog(libraryStartFolder(), frame);
  dialog.setFiltersInEveryMode(BarcodeManager::FILE_NAME_FILTER);
  if (!dialog.showSaveDialog(frame)) return;
  lastFolder = dialog.getDirectory();
  QString name = dialog.getFile();
  // The name is completed before saveBarcodeLibraryAs looks for an existing file, so the question
  // about replacing concerns the name really written: books becomes books.tavu, books.txt becomes
  // books.txt.tavu, and BOOKS.TAVU stays.
  if (!name.toLower().endsWith(LIBRARY_EXTENSION)) name += LIBRARY_EXTENSION;
  saveBarcodeLibraryAs(QDir(dialog.getDirectory()).filePath(name));
}

void Main::openBarcodeLibraryFile(const QString& path) {
  // useBarcodeLibrary would accept the current library too; catching it here keeps the order of
  // the recent list when that library is opened again.
  if (isCurrentLibrary(path) || !useBarcodeLibrary(path)) return;
  putRecentLibraryFirst(path, Preferences::RecentFilesLength.getIntValue());
}

void Main::openRecentBarcodeLibrary(const QString& entry) {
  // Choosing the current library still moves it to the front. An entry already listed is taken out
  // before it is put back, so the count stays without trimming.
  if (useBarcodeLibrary(entry)) putRecentLibraryFirst(entry, std::nullopt);
}

bool Main::saveBarcodeLibraryAs(const QString& path) {
  const QString target = libraryPathOf(path, userHome);
  // Only an existing file other than the current library raises the question, and any answer but
  // YES returns before anything is written.
  if (QFileInfo::exists(target) && !isCurrentLibrary(target) &&
      Dlg_Message(frame, L::get(L::MESSAGE, QStringLiteral("The file exists. Replace it?")) + u' ' + target,
                  Dlg_Message::MB_YESNO)
              .show() != Dlg_Message::YES)
    return false;
  try {
    barcodeManager->saveAs(target);
  } catch (const std::exception& failure) {
    printException(failure);
    const QString text = L::get(L::MESSAGE, QStringLiteral("can't save file:")) + u' ' + target;
    sayAndDisplay(text);
    Dlg_Message::show(frame, text);
    return false;
  }
  putRecentLibraryFirst(target, Preferences::RecentFilesLength.getIntValue() - 1);
  return true;
}

bool Main::useBarcodeLibrary(const QString& path) {
  if (isCurrentLibrary(path)) return true;
  // The new library goes into a local pointer first, so a null result leaves barcodeManager and
  // the library in use as they were.
  std::shared_ptr<BarcodeManager> library = openReadableLibrary(path, userHome, frame);
  if (!library) return false;
  barcodeManager = std::move(library);
  return true;
}

bool Main::isCurrentLibrary(const QString& path) const {
  return libraryPathOf(path, userHome) == libraryPathOf(barcodeManager->getFilePath(), userHome);
}

void Main::putRecentLibraryFirst(const QString& path, std::optional<int> trimAbove) {
  QStringList entries;
  for (const QString& entry : Preferences::RecentBarcodeFiles.getValues())
    if (libraryPathOf(entry, userHome) != libraryPathOf(path, userHome)) entries << entry;
  // At most one entry goes per call. With trimAbove 4 and five other entries, the last is removed
  // and the path put in front makes five again; nullopt trims nothing.
  if (trimAbove && !entries.isEmpty() && entries.size() > *trimAbove) entries.removeLast();
  entries.prepend(getRecentFileEntry(libraryPathOf(path, userHome)));
  Preferences::RecentBarcodeFiles.setValue(entries);
}

}  // namespace tavu
