/*
 * Lets the user pick from or thin out the recent files while working on copies, so the setting
 * itself stays unchanged until OK. The constructor reads the stored paths into keptEntries and
 * builds fileElements from them for display. A deletion takes the entry out of both and has the
 * rows rebuilt, so that a row number stays a valid index into fileElements. edit() blocks in
 * exec() until onOK() or cancel() has set the result and ended the dialog.
 */
#include "dialogs/Dlg_Recent.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <algorithm>

#include "params/ParameterStringArray.h"
#include "speechui/Guarded.h"
#include "speechui/SButton.h"
#include "speechui/SList.h"
#include "util/L.h"
#include "util/StandardStreams.h"
#include "util/WindowUtils.h"

namespace tavu {

namespace {

constexpr int BUTTON_GAP = 5, INSET = 2;

}  // namespace

Dlg_Recent::Dlg_Recent(QWidget* frame, ParameterStringArray& files, const std::optional<QString>& selected)
    : SDialog(frame),
      files(files),
      keptEntries(files.getValues()),
      fileElements(FileItem::makeFileItems(keptEntries)),
      list(new SList(QStringLiteral("recent files"))) {
  setWindowTitle(L::get(L::TITLE, QStringLiteral("Select From the List")));
  showItems();
  if (selected) {
    // The list's signals are held back during the preselection, so nothing connected to them takes
    // it for a choice of the user.
    const QSignalBlocker quiet(list);
    selectItem(*selected);
  }
  connect(list, &QListWidget::itemDoubleClicked, this, [this] { guarded([this] { onOK(); }); });
  WindowUtils::constrain(this, list, 0, 0, 1, 1, WindowUtils::BOTH, WindowUtils::CENTER, 1, 1, INSET, INSET, INSET,
                         INSET);
  WindowUtils::constrain(this, makeButtons(), 1, 0, 1, 1, WindowUtils::NONE, WindowUtils::NORTH, 0, 0, INSET, INSET,
                         INSET, INSET);
  packAndCentre();
}

QWidget* Dlg_Recent::makeButtons() {
  // In the dialog from the start, so that it knows its default button.
  auto* panel = new QWidget(this);
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(BUTTON_GAP);
  struct Button {
    const char* key;
    char16_t mnemonic;
    void (Dlg_Recent::*action)();
  };
  const Button buttons[] = {{"OK", u'O', &Dlg_Recent::onOK},
                            {"Cancel", u'C', &Dlg_Recent::cancel},
                            {"Delete", u'D', &Dlg_Recent::deleteSelectedItem}};
  int row = 0;
  for (const Button& buttonSpec : buttons) {
    auto* button = new SButton(QString::fromLatin1(buttonSpec.key), panel);
    button->setMnemonic(buttonSpec.mnemonic);
    // Only row 0, which is OK, becomes the default button; Cancel lands in row 1 and Delete in row
    // 2.
    button->setDefault(row == 0);
    connect(button, &QPushButton::clicked, this,
            [this, action = buttonSpec.action] { guarded([this, action] { (this->*action)(); }); });
    grid->addWidget(button, row++, 0);
  }
  return panel;
}

// The placeholder of an empty list is a real row that can be selected, though no entry stands
// behind it; selectedRow() therefore checks fileElements as well.
void Dlg_Recent::showItems() {
  list->clear();
  if (fileElements.empty()) {
    list->addItem(L::get(L::UI_DESCRIPTION, QStringLiteral("empty list")));
    return;
  }
  for (const FileItem& item : fileElements) list->addItem(item.toString());
}

bool Dlg_Recent::edit() {
  if (!canShow()) {
    logUnshown(windowTitle());
    return result;
  }
  exec();
  return result;
}

// Gives -1 without a selection or without entries, so callers must test for a negative row before
// they index fileElements.
int Dlg_Recent::selectedRow() const {
  const QList<QListWidgetItem*> selected = list->selectedItems();
  return fileElements.empty() || selected.isEmpty() ? -1 : list->row(selected.front());
}

void Dlg_Recent::selectItem(const QString& path) {
  // The first match wins; a path that is not in the list leaves the selection as it was.
  for (size_t i = 0; i < fileElements.size(); ++i)
    if (fileElements[i].getPath().compare(path, Qt::CaseInsensitive) == 0) {
      list->setCurrentRow(int(i), QItemSelectionModel::ClearAndSelect);
      return;
    }
}

// OK without a selection is still a success: the deletions are stored and the result is true, but
// selectedFile is empty.
void Dlg_Recent::onOK() {
  const int row = selectedRow();
  selectedFile = row < 0 ? std::nullopt : std::optional(fileElements[size_t(row)].getPath());
  files.setValue(keptEntries);
  result = true;
  accept();
}

void Dlg_Recent::cancel() {
  selectedFile.reset();
  result = false;
  // done() is called directly because reject() is overridden to call cancel(), so going through it
  // would recurse without end.
  done(Rejected);
}

void Dlg_Recent::deleteSelectedItem() {
  const int row = selectedRow();
  out().println("delete index: " + QString::number(row));
  if (row < 0) return;
  // The path must be read before the erase below shifts the entries. One occurrence goes from each
  // container, so a path stored twice keeps its other copy in both.
  keptEntries.removeOne(fileElements[size_t(row)].getPath());
  fileElements.erase(fileElements.begin() + row);
  showItems();
  // The selection stays on the same row, or moves to the new last one: deleting row 2 of three
  // entries leaves two, and min(2, 1) selects row 1.
  if (!fileElements.empty())
    list->setCurrentRow(std::min(row, int(fileElements.size()) - 1), QItemSelectionModel::ClearAndSelect);
}

// Delete anywhere in the dialog deletes the selected entry.
void Dlg_Recent::keyPressEvent(QKeyEvent* event) {
  // Delete with a modifier held falls through to the base class and deletes nothing.
  if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
    event->accept();
    guarded([this] { deleteSelectedItem(); });
    return;
  }
  SDialog::keyPressEvent(event);
}

}  // namespace tavu
