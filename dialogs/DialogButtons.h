#pragma once

#include <QChar>
#include <QString>
#include <functional>
#include <vector>

class QDialog;
class QWidget;

namespace tavu {

class SButton;

// One speaking button of a dialog's button row: its "BUTTON" caption key,
// its mnemonic, the "BUTTON" key of its spoken description (empty: the
// caption) and what it does.
struct DialogButton {
  QString key;
  QChar mnemonic;
  QString descriptionKey;
  std::function<void()> action;
};

// The row of the buttons in their order, all as wide as the widest, 5
// pixels apart, made in the dialog (so that a default button is the
// dialog's); made takes the buttons in the row's order.
QWidget* makeButtonRow(QDialog& dialog, const std::vector<DialogButton>& buttons,
                       std::vector<SButton*>* made = nullptr);

// Cancel (C; Escape anywhere in the dialog too), then OK (O; the default
// button, so that Enter presses it unless a button has the focus).
QWidget* makeCancelOkRow(QDialog& dialog, std::function<void()> onCancel, std::function<void()> onOK);

}  // namespace tavu
