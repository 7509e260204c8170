#include "dialogs/Dlg_File.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

#include "dialogs/Dlg_FileSpeaking.h"
#include "dialogs/MyFilter.h"
#include "util/L.h"
#include "util/StandardStreams.h"

namespace tavu {

namespace {

// Qt's own chooser lists what the extension filter passes.
class FilterProxy : public QSortFilterProxyModel {
 public:
  FilterProxy(const Dlg_File::MyFilter& filter, QObject* parent) : QSortFilterProxyModel(parent), filter(filter) {}

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    return !files || filter.accept(files->fileInfo(files->index(row, 0, parent)));
  }

 private:
  const Dlg_File::MyFilter& filter;
};

// The folder itself, or the nearest existing one above it.
QString nearestExistingFolder(const QString& path) {
  QString folder = QDir::cleanPath(QDir::current().absoluteFilePath(path));
  while (!QFileInfo(folder).isDir() && folder != QDir::rootPath()) folder = QFileInfo(folder).path();
  return folder;
}

}  // namespace

int Dlg_File::UIMode = Dlg_File::MODE_WINDOWS;

void Dlg_File::setUIMode(int mode) { UIMode = mode; }

int Dlg_File::getUIMode() { return UIMode; }

int Dlg_File::modeOfChoice(int choiceIndex) {
  switch (choiceIndex) {
    case 1: return MODE_CHOOSER;
    case 2: return MODE_OWN;
    default: return MODE_WINDOWS;
  }
}

Dlg_File::Dlg_File(const QString& path, QWidget* frame) : path(path), owner(frame) {
  if (UIMode == MODE_OWN) ownChooser();
}

Dlg_File::~Dlg_File() = default;

// Made on first use, so that a mode changed after the construction finds it.
Dlg_FileSpeaking& Dlg_File::ownChooser() {
  if (!dlgOwn) dlgOwn = std::make_unique<Dlg_FileSpeaking>(path, owner);
  return *dlgOwn;
}

void Dlg_File::setFilters(const QStringList& extensions) {
  if (UIMode == MODE_OWN) ownChooser().setFilters(extensions);
  if (UIMode == MODE_CHOOSER) fileFilter = std::make_unique<MyFilter>(extensions);
}

void Dlg_File::setFiltersInEveryMode(const QStringList& extensions) {
  setFilters(extensions);
  desktopNameFilter = MyFilter(extensions).getDescription().trimmed();
}

bool Dlg_File::showOpenDialog(QWidget* frame, const QString& title) { return show(frame, title, Purpose::OPEN); }

bool Dlg_File::showOpenDialog(QWidget* frame) {
  return show(frame, L::get(L::TITLE, QStringLiteral("Open File")), Purpose::OPEN);
}

bool Dlg_File::showSaveDialog(QWidget* frame) {
  return show(frame, L::get(L::TITLE, QStringLiteral("Save File")), Purpose::SAVE);
}

bool Dlg_File::show(QWidget* frame, const QString& title, Purpose purpose) {
  chosenFolder.clear();
  chosenName.clear();
  switch (UIMode) {
    case MODE_OWN:
      return purpose == Purpose::OPEN ? ownChooser().showOpenDialog(frame) : ownChooser().showSaveDialog(frame);
    case MODE_WINDOWS: return showDesktopDialog(frame, title, purpose);
    case MODE_CHOOSER: return showChooser(frame, title, purpose);
    default: return false;
  }
}

// As the desktop offers it: the platform theme's dialog where there is one.
bool Dlg_File::showDesktopDialog(QWidget* frame, const QString& title, Purpose purpose) {
  fileDialog = std::make_unique<QFileDialog>(frame, title);
  if (!desktopNameFilter.isEmpty()) fileDialog->setNameFilter(desktopNameFilter);
  if (purpose == Purpose::SAVE) out().println("file to save: " + path);
  if (QFileInfo(path).isDir()) {
    out().println("FileDialog.setDirectory(" + path + ")");
    fileDialog->setDirectory(path);
  } else {
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash >= 0) fileDialog->setDirectory(slash == 0 ? QDir::rootPath() : path.left(slash));
    fileDialog->selectFile(path.mid(slash + 1));
  }
  return runFileDialog(purpose);
}

bool Dlg_File::showChooser(QWidget* frame, const QString& title, Purpose purpose) {
  fileDialog = std::make_unique<QFileDialog>(frame, title, nearestExistingFolder(path));
  fileDialog->setOption(QFileDialog::DontUseNativeDialog);
  if (fileFilter) {
    fileDialog->setNameFilter(fileFilter->getDescription().trimmed());
    fileDialog->setProxyModel(new FilterProxy(*fileFilter, fileDialog.get()));
  }
  return runFileDialog(purpose);
}

bool Dlg_File::runFileDialog(Purpose purpose) {
  fileDialog->setModal(true);
  fileDialog->setAcceptMode(purpose == Purpose::OPEN ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  fileDialog->setFileMode(purpose == Purpose::OPEN ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  if (fileDialog->exec() != QDialog::Accepted || fileDialog->selectedFiles().isEmpty()) return false;
  const QFileInfo chosen(fileDialog->selectedFiles().front());
  chosenName = chosen.fileName();
  chosenFolder = chosen.path();
  if (UIMode == MODE_WINDOWS && !chosenFolder.endsWith(u'/')) chosenFolder += u'/';
  return !chosenName.isEmpty();
}

QString Dlg_File::getDirectory() const {
  if (UIMode == MODE_OWN) return dlgOwn ? dlgOwn->getDirectory() : QString();
  return chosenFolder;
}

QString Dlg_File::getFile() const {
  if (UIMode == MODE_OWN) return dlgOwn ? dlgOwn->getFile() : QString();
  return chosenName;
}

}  // namespace tavu
