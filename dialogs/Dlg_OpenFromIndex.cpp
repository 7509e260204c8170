/*
 * Lets the user pick a library and one of its indexes, then looks up the record for that index.
 * barcodeManager is the library in use: initIndex fills the index choice from it, and useLibrary
 * replaces it once another library has been read. The library choice is rebuilt from recentFiles
 * after each attempt to change the library. onOK turns the chosen row into an index through data
 * and keeps the record in selectedData, where the caller finds it after edit.
 */
#include "dialogs/Dlg_OpenFromIndex.h"

#include <QDir>

#include "barcode/BarcodeManager.h"
#include "dialogs/DialogButtons.h"
#include "dialogs/Dlg_File.h"
#include "dialogs/Dlg_Message.h"
#include "dialogs/ReadableLibrary.h"
#include "params/ParameterStringArray.h"
#include "speechui/Guarded.h"
#include "speechui/SButton.h"
#include "speechui/SChoice.h"
#include "speechui/SLabel.h"
#include "util/L.h"
#include "util/StandardStreams.h"
#include "util/WindowUtils.h"

namespace tavu {

namespace {

constexpr int INSET = 3;

}  // namespace

Dlg_OpenFromIndex::Dlg_OpenFromIndex(QWidget* frame, std::shared_ptr<BarcodeManager> manager,
                                     ParameterStringArray& recentFiles, const QString& userFolder)
    : SDialog(frame),
      barcodeManager(std::move(manager)),
      recentFiles(recentFiles),
      userFolder(userFolder),
      choiceIndex(new SChoice),
      choiceLibrary(new SChoice),
      selectLibrary(new SButton(QStringLiteral("..."), QStringLiteral("Change Library"))) {
  setWindowTitle(L::get(L::TITLE, QStringLiteral("Open File From Index")));
  // Must precede initIndex, which lists the indexes in the order the manager gives them. The
  // manager is shared, so its other holders see the new order too, even after Cancel.
  barcodeManager->sort();
  choiceIndex->setDescription(QStringLiteral("Index"));
  choiceLibrary->setDescription(QStringLiteral("library"));
  initIndex();
  initLibraries();
  // QComboBox sends activated only for a choice made by the user, so filling the list in code does
  // not load a library.
  connect(choiceLibrary, &QComboBox::activated, this,
          [this](int position) { guarded([&] { libraryChosen(position); }); });
  selectLibrary->setMnemonic(u'L');
  // Keeps this button from becoming the default while it has the focus; that role stays with OK.
  selectLibrary->setAutoDefault(false);
  connect(selectLibrary, &QPushButton::clicked, this, [this] { guarded([this] { onSelectLibrary(); }); });

  auto* row = new QWidget;
  auto* index = new SLabel(QStringLiteral("Index"));
  index->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  WindowUtils::constrain(row, index, 0, 0, 1, 1, INSET, INSET, INSET, INSET);
  WindowUtils::constrain(row, choiceIndex, 1, 0, 1, 1, WindowUtils::HORIZONTAL, WindowUtils::CENTER, 1, 0, INSET,
                         INSET, INSET, INSET);
  WindowUtils::constrain(row, new SLabel(QStringLiteral("Library")), 2, 0, 1, 1, INSET, INSET, INSET, INSET);
  WindowUtils::constrain(row, choiceLibrary, 3, 0, 1, 1, WindowUtils::HORIZONTAL, WindowUtils::CENTER, 1, 0, INSET,
                         INSET, INSET, INSET);
  WindowUtils::constrain(row, selectLibrary, 4, 0, 1, 1, INSET, INSET, INSET, INSET);
  WindowUtils::constrain(this, row, 0, 0, 1, 1, WindowUtils::HORIZONTAL, WindowUtils::CENTER, 1, 0);
  WindowUtils::constrain(this, makeButtons(), 0, 1, 1, 1, WindowUtils::NONE, WindowUtils::NORTH, 0, 1);
  packAndCentre();
}

QWidget* Dlg_OpenFromIndex::makeButtons() {
  std::vector<SButton*> made;
  // OK has to stay first in this list, since the front of made becomes the default button.
  QWidget* row = makeButtonRow(*this,
                               {{QStringLiteral("OK"), u'O', {}, [this] { onOK(); }},
                                {QStringLiteral("Cancel"), u'C', {}, [this] { onCancel(); }}},
                               &made);
  made.front()->setDefault(true);
  return row;
}

int Dlg_OpenFromIndex::edit() {
  if (!canShow()) {
    logUnshown(windowTitle());
    return result;
  }
  exec();
  return result;
}

// Both paths go through libraryPathOf with the same folder, so a relative entry can match the full
// path of the library in use.
bool Dlg_OpenFromIndex::isCurrentLibrary(const QString& path) const {
  return libraryPathOf(path, userFolder) == libraryPathOf(barcodeManager->getFilePath(), userFolder);
}

void Dlg_OpenFromIndex::initLibraryNames() {
  libraries = FileItem::makeFileItems(recentFiles.getValues());
  libraryNames.clear();
  out().println("selectedPath: " + barcodeManager->getFilePath());
  // libraries and libraryNames are filled in step, so a row of the choice is also a position in
  // libraries; libraryChosen relies on this. If several entries name the current library, the last
  // one is selected.
  for (size_t i = 0; i < libraries.size(); ++i) {
    out().println("path: " + libraries[i].getPath());
    libraryNames << libraries[i].getName();
    if (isCurrentLibrary(libraries[i].getPath())) selectedLibraryIndex = int(i);
  }
}

void Dlg_OpenFromIndex::initLibraries() {
  initLibraryNames();
  // clear, addItems and setCurrentIndex all move the current row; the blocker holds back the
  // signals of the choice until this method returns.
  const QSignalBlocker quiet(choiceLibrary);
  choiceLibrary->clear();
  choiceLibrary->addItems(libraryNames);
  choiceLibrary->setCurrentIndex(libraryNames.isEmpty() ? -1 : selectedLibraryIndex);
}

void Dlg_OpenFromIndex::initIndex() {
  // data keeps the indexes in row order. With data {12, 15, 40}, row 2 shows "40" and onOK looks
  // up index 40.
  data = barcodeManager->getIndexArray();
  const QSignalBlocker quiet(choiceIndex);
  choiceIndex->clear();
  for (const int index : data) choiceIndex->addItem(QString::number(index));
  choiceIndex->setCurrentIndex(data.empty() ? -1 : 0);
}

// A library that cannot be read leaves the one shown before.
void Dlg_OpenFromIndex::useLibrary(const QString& path) {
  // Leaving early also keeps the index row the user has chosen, which initIndex would set back to
  // the first.
  if (isCurrentLibrary(path)) {
    out().println("old library: " + path);
    return;
  }
  out().println("new library: " + path);
  std::shared_ptr<BarcodeManager> library = openReadableLibrary(path, userFolder, this);
  if (!library) return;
  barcodeManager = std::move(library);
  initIndex();
}

void Dlg_OpenFromIndex::libraryChosen(int position) {
  if (position < 0 || position >= int(libraries.size())) return;
  useLibrary(libraries[size_t(position)].getPath());
  // Done even when the library could not be read: the choice then returns from the row just picked
  // to the library still in use, if that is listed.
  initLibraries();
}

void Dlg_OpenFromIndex::onSelectLibrary() {
  Dlg_File chooser(barcodeManager->getFolderPath(), this);
  chooser.setFiltersInEveryMode(BarcodeManager::FILE_NAME_FILTER);
  if (chooser.showOpenDialog(this, L::get(L::TITLE, QStringLiteral("Open File")))) {
    const QString path = libraryPathOf(QDir(chooser.getDirectory()).filePath(chooser.getFile()), userFolder);
    out().println("library path: " + path);
    useLibrary(path);
    // libraries is still the list from before the change, while isCurrentLibrary already compares
    // with the manager that useLibrary may have replaced.
    bool listed = false;
    for (const FileItem& item : libraries) listed = listed || isCurrentLibrary(item.getPath());
    // The second test keeps a file that could not be read out of the recent list. The entry has to
    // be added before initLibraries, which reads that list again.
    if (!listed && isCurrentLibrary(path)) recentFiles.add(path);
    initLibraries();
    adjustSize();
  }
  // Runs after a cancelled chooser as well, so the keyboard user comes back to the button that
  // opened it.
  activateWindow();
  selectLibrary->setFocus();
}

void Dlg_OpenFromIndex::onOK() {
  const int position = choiceIndex->currentIndex();
  // In a library without indexes the current row is -1, so OK does nothing and the dialog stays
  // open.
  if (position < 0 || position >= int(data.size())) return;
  selectedData = barcodeManager->getDataByCodeIndex(data[size_t(position)]);
  out().println("index: " + QString::number(position) + " selectedData:" +
                (selectedData ? selectedData->toSaveString(barcodeManager->getFolderPath()) : QStringLiteral("null")));
  // An index without a record ends the dialog as a cancel, after the message, so ACTION_OK means
  // that selectedData holds a record.
  if (!selectedData) {
    Dlg_Message::show(parentWidget(), L::get(L::MESSAGE, QStringLiteral("This index was not found in the library")));
    result = ACTION_CANCEL;
    done(Rejected);
    return;
  }
  result = ACTION_OK;
  accept();
}

// Must end with done and not reject, because reject is overridden to call this method and the two
// would call each other without end. A library changed before Cancel stays in barcodeManager, so a
// caller has to check the result before using it.
void Dlg_OpenFromIndex::onCancel() {
  result = ACTION_CANCEL;
  done(Rejected);
}

}  // namespace tavu
