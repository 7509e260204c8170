#include "dialogs/Dlg_FileSpeaking.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <algorithm>

#include "dialogs/MyFilter.h"
#include "speech/Speech.h"
#include "speechui/Guarded.h"
#include "speechui/Mnemonic.h"
#include "speechui/SButton.h"
#include "speechui/SList.h"
#include "speechui/STextField.h"
#include "util/L.h"
#include "util/QSort.h"
#include "util/StandardStreams.h"

namespace tavu {

namespace {

constexpr int INSETS = 5, BUTTON_GAP = 5, VISIBLE_ROWS = 20;
const QString UP = QStringLiteral("..");
const QChar SEPARATOR = u'/';

QFont chooserFont() { return QFont(QStringLiteral("Courier"), 12); }

SButton* makeButton(const QString& key, QChar mnemonic, QWidget* parent) {
  auto* button = new SButton(key, Literal{L::get(L::UI_DESCRIPTION, key)}, parent);
  button->setText(withMnemonic(L::get(L::BUTTON, key), mnemonic));
  return button;
}

}  // namespace

int Dlg_FileSpeaking::FileComparator::compare(const QFileInfo& a, const QFileInfo& b) const {
  if (a.isDir() != b.isDir()) return a.isDir() ? -1 : 1;
  return L::StringComparator().compare(a.filePath(), b.filePath());
}

Dlg_FileSpeaking::Dlg_FileSpeaking(const QString& path, QWidget* frame) : SDialog(frame) {
  out().println("Dlg_File: " + path);
  const QFileInfo start(QDir::cleanPath(QDir::current().absoluteFilePath(path)));
  if (start.isDir()) {
    fpath = QDir(start.filePath());
    currentDirectory = fpath.path();
    currentFile = UP;
    out().println(QStringLiteral("fpath.isDirectory() "));
  } else {
    fpath = start.dir();
    currentDirectory = fpath.path();
    currentFile = start.fileName();
    out().println(currentDirectory + ", " + currentFile);
  }
  buildContent();
  packAndCentre();
}

void Dlg_FileSpeaking::buildContent() {
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(INSETS, INSETS, INSETS, INSETS);
  layout->setSpacing(INSETS);
  dirField = new STextField(fpath.path(), QStringLiteral("Current Directory"), this);
  list = new SList(QStringLiteral("files in current directory"), {}, this);
  fileField = new STextField(QString(), QStringLiteral("Current File"), this);
  for (QWidget* widget : std::initializer_list<QWidget*>{dirField, list, fileField}) widget->setFont(chooserFont());
  list->setMinimumHeight(list->fontMetrics().lineSpacing() * VISIBLE_ROWS + 2 * list->frameWidth());
  layout->addWidget(dirField, 0, 0);
  layout->addWidget(list, 1, 0);
  layout->setRowStretch(1, 1);
  layout->addWidget(fileField, 2, 0);

  auto* buttons = new QWidget(this);
  auto* row = new QGridLayout(buttons);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(BUTTON_GAP);
  SButton* cancel = makeButton(QStringLiteral("Cancel"), u'C', buttons);
  SButton* ok = makeButton(QStringLiteral("OK"), u'O', buttons);
  ok->setDefault(true);
  row->addWidget(cancel, 0, 0);
  row->addWidget(ok, 0, 1);
  layout->addWidget(buttons, 3, 0);

  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(ok, &QPushButton::clicked, this, [this] { guarded([this] { execSelection(); }); });
  connect(list, &QListWidget::itemSelectionChanged, this, [this] { guarded([this] { selectionChanged(); }); });
  connect(list, &QListWidget::itemDoubleClicked, this, [this] { guarded([this] { execSelection(); }); });
  list->installEventFilter(this);
}

bool Dlg_FileSpeaking::showOpenDialog(QWidget*) {
  return show(QStringLiteral("Open File"), QStringLiteral("Dialog File Open"));
}

bool Dlg_FileSpeaking::showSaveDialog(QWidget*) {
  return show(QStringLiteral("Save File As"), QStringLiteral("Dialog File Save As"));
}

// Each show answers for itself: closed with the close box, it answers no.
bool Dlg_FileSpeaking::show(const QString& titleKey, const QString& announcementKey) {
  setWindowTitle(L::get(L::TITLE, titleKey));
  Speech::sayAndDisplay(L::get(L::TITLE, announcementKey));
  result = false;
  rescanDirectory();
  dirField->setFocus();
  setModal(true);
  exec();
  return result;
}

QString Dlg_FileSpeaking::getFile() const { return fileField->text(); }

// A folder that cannot be read lists only "..".
void Dlg_FileSpeaking::rescanDirectory() {
  currentDirectory = fpath.path();
  QFileInfoList entries = fpath.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                              QDir::Unsorted);
  QSort::quickSort(entries, 0, long(entries.size()) - 1, FileComparator());
  data = QStringList{UP};
  for (const QFileInfo& entry : entries) {
    if (entry.isDir())
      data.append(entry.fileName() + SEPARATOR);
    else if (checkFilter(entry.fileName()))
      data.append(entry.fileName());
  }
  list->clear();
  list->addItems(data);
  dirField->setText(fpath.path());
}

bool Dlg_FileSpeaking::checkFilter(const QString& name) const { return Dlg_File::MyFilter::hasExtension(name, filters); }

void Dlg_FileSpeaking::selectionChanged() {
  const int position = list->selectedItems().isEmpty() ? -1 : list->row(list->selectedItems().front());
  if (position <= 0) {
    currentFile.clear();
    fileField->clear();
  } else {
    currentFile = data.value(position);
    fileField->setText(currentFile);
  }
}

void Dlg_FileSpeaking::execSelection() {
  QString name = fileField->text();
  if (name.isEmpty()) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty()) return;
    const int position = list->row(selected.front());
    if (position == 0) return goUp();
    name = data.value(position);
  }
  if (name.endsWith(SEPARATOR))
    enterFolder(name);
  else
    acceptFile(name);
}

void Dlg_FileSpeaking::enterFolder(const QString& name) {
  const QList<QListWidgetItem*> selected = list->selectedItems();
  fileStack.append(selected.isEmpty() ? 0 : list->row(selected.front()));
  fpath = QDir(QDir::cleanPath(fpath.filePath(name)));
  rescanDirectory();
  select(0);
}

// Only hidden: the folder and the name are read afterwards.
void Dlg_FileSpeaking::acceptFile(const QString& name) {
  currentFile = name;
  result = true;
  done(Accepted);
}

void Dlg_FileSpeaking::reject() {
  result = false;
  SDialog::reject();
}

// The entry by which the folder was entered comes back selected.
void Dlg_FileSpeaking::goUp() {
  QDir parent = fpath;
  if (!parent.cdUp()) return;
  fpath = parent;
  rescanDirectory();
  const int position = fileStack.isEmpty() ? 0 : fileStack.takeLast();
  select(std::min(position, int(list->count()) - 1));
}

void Dlg_FileSpeaking::select(int position) {
  list->setCurrentRow(position, QItemSelectionModel::ClearAndSelect);
  list->scrollToItem(list->item(position));
}

void Dlg_FileSpeaking::keyTyped(QChar character, qint64 time) {
  const QChar lower = character.toLower();
  if (!lower.isLetterOrNumber()) {
    lastKeyTime = 0;
    stopSearch();
    return;
  }
  if (time - lastKeyTime > keyDelay) stopSearch();
  lastKeyTime = time;
  doSearch(lower);
}

// Downwards from the selection; the search never wraps.
void Dlg_FileSpeaking::doSearch(QChar character) {
  currentString += character;
  out().println(currentString);
  const QList<QListWidgetItem*> selected = list->selectedItems();
  for (int position = selected.isEmpty() ? 0 : list->row(selected.front()); position < data.size(); ++position) {
    if (data[position].toLower().startsWith(currentString)) return select(position);
  }
  QApplication::beep();
}

// The list's own keyboard search gives way to the chooser's.
bool Dlg_FileSpeaking::eventFilter(QObject* watched, QEvent* event) {
  if (watched != list || event->type() != QEvent::KeyPress) return false;
  bool handled = false;
  guarded([&] { handled = listKeyPressed(*static_cast<QKeyEvent*>(event)); });
  return handled;
}

bool Dlg_FileSpeaking::listKeyPressed(const QKeyEvent& event) {
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  if (event.key() == Qt::Key_Backspace) {
    goUp();
    return true;
  }
  const QString text = event.text();
  if (text.size() != 1 || !text.front().isPrint()) return false;
  keyTyped(text.front(), qint64(event.timestamp()));
  return true;
}

}  // namespace tavu
