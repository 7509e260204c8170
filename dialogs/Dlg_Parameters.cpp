/*
 * Lays out an editor for each parameter, runs the dialog and reports whether the values were
 * accepted. ParameterRows makes the labels and editors and commits their contents; this class
 * places them and gets their changes through valueChanged, having passed itself as the listener.
 * edit refreshes the editors, sizes the window and enters exec. onOK and onCancel set result and
 * hide the dialog, which ends the modal loop but leaves the object ready for another opening.
 */
#include "dialogs/Dlg_Parameters.h"

#include <QGridLayout>
#include <QLabel>

#include "params/Parameter.h"
#include "speechui/Guarded.h"
#include "speechui/SButton.h"
#include "util/NorvaneUtils.h"
#include "util/WindowUtils.h"

namespace tavu {

namespace {

constexpr int BUTTON_GAP = 5;

}  // namespace

Dlg_Parameters::Dlg_Parameters(QWidget* frame, std::vector<Parameter*> params, const QString& title, bool)
    : SDialog(frame), rows(std::move(params), this) {
  setWindowTitle(title);
  commonInit();
  WindowUtils::constrain(this, makeParametersPanel(), 0, 0, 1, 1, WindowUtils::HORIZONTAL, WindowUtils::NORTH, 1, 1, 5,
                         5, 5, 5);
  WindowUtils::constrain(this, makeButtonsPanel(), 0, 1, 1, 1, WindowUtils::NONE, WindowUtils::CENTER, 1, 0.1, 2, 2, 2,
                         2);
  // Only a button inside its dialog can become the default one.
  okButton->setDefault(true);
  centerDialog();
}

void Dlg_Parameters::commonInit() {
  setFont(NorvaneUtils::getDialogFont());
  setModal(true);
}

QWidget* Dlg_Parameters::makeParametersPanel() {
  auto* panel = new QWidget;
  const int count = rows.size();
  if (count == 0) return panel;
  // Pairs are filled downwards, one after another. 60 parameters need 3 pairs of 20 rows, so i =
  // 45 falls in pair 2: label in column 4, editor in column 5, row 5.
  const int perPair = rowsFor(count);
  for (int i = 0; i < count; ++i) {
    const int column = 2 * (i / perPair), row = i % perPair;
    WindowUtils::constrain(panel, rows.makeLabel(i), column, row, 1, 1, WindowUtils::NONE, WindowUtils::EAST, 0.1, 0, 5,
                           0, 5, 0);
    WindowUtils::constrain(panel, rows.placeEditor(i, panel), column + 1, row, 1, 1, WindowUtils::HORIZONTAL,
                           WindowUtils::WEST, 1, 0, 0, 0, 0, 0);
  }
  return panel;
}

QWidget* Dlg_Parameters::makeButtonsPanel() {
  auto* panel = new QWidget;
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(BUTTON_GAP);
  grid->setVerticalSpacing(BUTTON_GAP);
  auto* cancel = new SButton(QStringLiteral("Cancel"), panel);
  auto* ok = new SButton(QStringLiteral("OK"), panel);
  okButton = ok;
  ok->setMnemonic(u'O');
  connect(cancel, &QPushButton::clicked, this, [this] { guarded([this] { onCancel(); }); });
  connect(ok, &QPushButton::clicked, this, [this] { guarded([this] { onOK(); }); });
  grid->addWidget(cancel, 0, 0);
  grid->addWidget(ok, 0, 1);
  // Called once the editors are in place, as the constructor makes the parameters panel first. The
  // buttons are given in their order on screen.
  rows.orderFocus({cancel, ok});
  return panel;
}

void Dlg_Parameters::centerDialog() {
  packAndCentre();
  // Applies the layout at once instead of waiting for the event loop to do it.
  if (layout()) layout()->activate();
}

bool Dlg_Parameters::edit() {
  // A dialog already on screen gets no new show event, so it is hidden first; showEvent can then
  // put the focus on the first row again.
  if (isVisible()) hide();
  initControls();
  // Centred again after the values are in, as they may change the space the editors need.
  centerDialog();
  if (!canShow()) {
    logUnshown(windowTitle());
    return result;
  }
  exec();
  return result;
}

// The pointer is not owned and stays set for later calls of edit(), so the listener has to live as
// long as changes can arrive.
bool Dlg_Parameters::edit(ValueChangedListener* newListener) {
  listener = newListener;
  return edit();
}

bool Dlg_Parameters::edit(const QString& title, ValueChangedListener* newListener) {
  setWindowTitle(title);
  return edit(newListener);
}

// The incoming value is dropped. The listener gets this dialog as a QObject*, so it has to take
// the value out of the QVariant as that type.
void Dlg_Parameters::valueChanged(const QVariant&) {
  if (listener) listener->valueChanged(QVariant::fromValue<QObject*>(this));
}

void Dlg_Parameters::onOK() {
  // If a row cannot be committed the dialog stays open and result keeps its value.
  if (!rows.commitAll()) return;
  result = true;
  hide();
}

// Hides directly, since reject is overridden to call this method.
void Dlg_Parameters::onCancel() {
  result = false;
  hide();
}

void Dlg_Parameters::initControls() { rows.showValues(); }

// Each opening begins at the first row.
void Dlg_Parameters::showEvent(QShowEvent* event) {
  SDialog::showEvent(event);
  rows.focusFirst();
}

}  // namespace tavu
