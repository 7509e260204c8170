#include "dialogs/Dlg_Choice.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "speechui/Mnemonic.h"
#include "speechui/SButton.h"
#include "speechui/SChoice.h"
#include "speechui/SLabel.h"
#include "util/L.h"

namespace tavu {

namespace {

constexpr int MARGIN = 10;

SButton* makeButton(const QString& key, QChar mnemonic, QWidget* parent) {
  auto* button = new SButton(key, Literal{L::get(L::UI_DESCRIPTION, key)}, parent);
  button->setText(withMnemonic(L::get(L::BUTTON, key), mnemonic));
  return button;
}

}  // namespace

Dlg_Choice::Dlg_Choice(QWidget* owner, const QString& titleKey, const QString& labelKey,
                       const QString& descriptionKey, const QStringList& items, int selected)
    : SDialog(owner) {
  setWindowTitle(L::get(L::TITLE, titleKey));
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(MARGIN, MARGIN, MARGIN, MARGIN);
  auto* label = new SLabel(labelKey, this);
  choice = new SChoice(items, selected, descriptionKey, this);
  label->setBuddy(choice);
  layout->addWidget(label, 0, 0);
  layout->addWidget(choice, 0, 1);
  layout->addWidget(makeButtons(), 1, 0, 1, 2, Qt::AlignCenter);
  packAndCentre();
}

// Escape cancels wherever the focus is, as the dialog itself rejects it.
QWidget* Dlg_Choice::makeButtons() {
  auto* panel = new QWidget(this);
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(0, MARGIN, 0, 0);
  SButton* ok = makeButton(QStringLiteral("OK"), u'O', panel);
  SButton* cancel = makeButton(QStringLiteral("Cancel"), u'C', panel);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  row->addWidget(ok);
  row->addWidget(cancel);
  return panel;
}

std::optional<int> Dlg_Choice::ask() {
  if (!canShow()) {
    logUnshown(windowTitle() + ": " + choice->selectedText());
    return std::nullopt;
  }
  exec();
  return getChosen();
}

std::optional<int> Dlg_Choice::getChosen() const {
  if (result() != QDialog::Accepted || choice->currentIndex() < 0) return std::nullopt;
  return choice->currentIndex();
}

}  // namespace tavu
