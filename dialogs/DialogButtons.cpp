#include "dialogs/DialogButtons.h"

#include <QDialog>
#include <QGridLayout>
#include <QShortcut>
#include <algorithm>

#include "speechui/Guarded.h"
#include "speechui/Mnemonic.h"
#include "speechui/SButton.h"
#include "util/L.h"

namespace tavu {

namespace {

constexpr int BUTTON_GAP = 5;

SButton* makeButton(const DialogButton& buttonSpec, QWidget* parent) {
  auto* button = buttonSpec.descriptionKey.isEmpty() ? new SButton(buttonSpec.key, parent)
                                               : new SButton(buttonSpec.key, buttonSpec.descriptionKey, parent);
  button->setText(withMnemonic(L::get(L::BUTTON, buttonSpec.key), buttonSpec.mnemonic));
  QObject::connect(button, &QPushButton::clicked, button, [action = buttonSpec.action] { guarded(action); });
  return button;
}

}  // namespace

QWidget* makeButtonRow(QDialog& dialog, const std::vector<DialogButton>& buttons, std::vector<SButton*>* made) {
  auto* row = new QWidget(&dialog);
  auto* grid = new QGridLayout(row);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(BUTTON_GAP);
  std::vector<SButton*> all;
  int widest = 0;
  for (const DialogButton& buttonSpec : buttons) {
    all.push_back(makeButton(buttonSpec, row));
    widest = std::max(widest, all.back()->sizeHint().width());
  }
  for (int column = 0; column < int(all.size()); ++column) {
    all[size_t(column)]->setMinimumWidth(widest);
    grid->addWidget(all[size_t(column)], 0, column);
    grid->setColumnStretch(column, 1);
  }
  if (made) *made = all;
  return row;
}

QWidget* makeCancelOkRow(QDialog& dialog, std::function<void()> onCancel, std::function<void()> onOK) {
  std::vector<SButton*> made;
  QWidget* row = makeButtonRow(dialog, {{QStringLiteral("Cancel"), u'C', {}, onCancel}, {QStringLiteral("OK"), u'O', {}, onOK}},
                               &made);
  made.back()->setDefault(true);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &dialog);
  QObject::connect(escape, &QShortcut::activated, &dialog, [onCancel] { guarded(onCancel); });
  return row;
}

}  // namespace tavu
