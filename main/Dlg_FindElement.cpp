/*
 * Lets the user pick one entry from a list of strings, modally. edit() tells whether Cancel was
 * pressed, and getSelectedIndex() gives the position in the list passed in, so a caller has to
 * check both.
 */
#include "main/Dlg_FindElement.h"

#include <QGridLayout>

#include "dialogs/DialogButtons.h"
#include "speechui/SLabel.h"
#include "speechui/SList.h"

namespace tavu {

namespace {

constexpr int MARGIN = 3;
const QString LIST_KEY = QStringLiteral("list of elements");

}  // namespace

Dlg_FindElement::Dlg_FindElement(const QStringList& slist, const QString& title, QWidget* owner) : SDialog(owner) {
  setWindowTitle(title);
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(MARGIN, MARGIN, MARGIN, MARGIN);
  layout->setSpacing(MARGIN);
  layout->addWidget(new SLabel(LIST_KEY), 0, 0);
  list = new SList(LIST_KEY, slist);
  // The dialog is packed around the entries, up to half the screen.
  list->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  layout->addWidget(list, 1, 0);
  layout->setRowStretch(1, 1);
  layout->addWidget(makeCancelOkRow(*this, [this] { onCancel(); }, [this] { onOK(); }), 2, 0);
  packAndCentre();
}

bool Dlg_FindElement::edit() {
  setModal(true);
  list->setFocus();
  exec();
  return result;
}

void Dlg_FindElement::onOK() {
  result = true;
  // OK without a selection gives -1, and edit() still returns true.
  selectedIndex = list->selectedItems().isEmpty() ? -1 : list->row(list->selectedItems().front());
  done(Accepted);
}

void Dlg_FindElement::onCancel() {
  result = false;
  done(Rejected);
}

// Leaves result at true and selectedIndex at -1, so to the caller this looks like OK with nothing
// chosen, not like Cancel.
void Dlg_FindElement::reject() { done(Rejected); }

}  // namespace tavu
