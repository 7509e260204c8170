/*
 * Edits three preferences through editors borrowed from the parameters themselves. edit() first
 * records the current values, then shows them. OK and Test both commit the editors to the
 * preferences and pass these on to the engine, so a test already changes the live settings. Cancel
 * therefore has to write the recorded values back and set up the engine again.
 */
#include "dialogs/Dlg_SpeechSettings.h"

#include <QGridLayout>
#include <QLabel>
#include <QShortcut>

#include "params/ParameterBasic.h"
#include "params/Preferences.h"
#include "speech/Engine.h"
#include "speechui/Guarded.h"
#include "speechui/SButton.h"
#include "util/L.h"
#include "util/WindowUtils.h"

namespace tavu {

namespace {

constexpr int BUTTON_GAP = 5;

}  // namespace

Dlg_SpeechSettings::Dlg_SpeechSettings(QWidget* frame)
    : SDialog(frame), rows({&Preferences::SpeechVoice, &Preferences::SpeechSpeed, &Preferences::SpeechPitch}, nullptr) {
  setWindowTitle(L::get(L::TITLE, QStringLiteral("Speech Settings")));
  WindowUtils::constrain(this, makeRowsPanel(), 0, 0, 1, 1, WindowUtils::HORIZONTAL, WindowUtils::CENTER, 1, 1);
  WindowUtils::constrain(this, makeButtonsPanel(), 0, 1, 1, 1, WindowUtils::HORIZONTAL, WindowUtils::CENTER, 1, 0, 3, 3,
                         3, 3);
  // Only a button inside its dialog can become the default one.
  okButton->setDefault(true);
  initFields();
}

QWidget* Dlg_SpeechSettings::makeRowsPanel() {
  auto* panel = new QWidget;
  for (int i = 0; i < rows.size(); ++i) {
    WindowUtils::constrain(panel, rows.makeLabel(i), 0, i, 1, 1, WindowUtils::NONE, WindowUtils::EAST, 0.1, 0, 3, 3, 3,
                           3);
    WindowUtils::constrain(panel, rows.placeEditor(i, panel), 1, i, 1, 1, WindowUtils::NONE, WindowUtils::WEST, 1, 0, 3,
                           3, 3, 3);
  }
  return panel;
}

// T runs Test anywhere but in a text field, where it is a letter.
QWidget* Dlg_SpeechSettings::makeButtonsPanel() {
  auto* panel = new QWidget;
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(BUTTON_GAP);
  auto* ok = new SButton(QStringLiteral("OK"), panel);
  ok->setMnemonic(u'O');
  okButton = ok;
  auto* cancel = new SButton(QStringLiteral("Cancel"), panel);
  cancel->setMnemonic(u'C');
  auto* test = new SButton(QStringLiteral("Test"), panel);
  test->setMnemonic(u'T');
  connect(ok, &QPushButton::clicked, this, [this] { guarded([this] { onOK(); }); });
  connect(cancel, &QPushButton::clicked, this, [this] { guarded([this] { onCancel(); }); });
  connect(test, &QPushButton::clicked, this, [this] { guarded([this] { onTest(); }); });
  connect(new QShortcut(Qt::Key_T, this), &QShortcut::activated, this, [this] { guarded([this] { onTest(); }); });
  int column = 0;
  for (QPushButton* button :
       {static_cast<QPushButton*>(ok), static_cast<QPushButton*>(cancel), static_cast<QPushButton*>(test)}) {
    grid->addWidget(button, 0, column);
    grid->setColumnStretch(column++, 1);
  }
  rows.orderFocus({ok, cancel, test});
  return panel;
}

void Dlg_SpeechSettings::initFields() { packAndCentre(); }

// Entry i belongs to row i. The list is cleared first so that a second opening records its own
// values instead of appending to those of the first.
void Dlg_SpeechSettings::keepOldValues() {
  oldValue.clear();
  for (int i = 0; i < rows.size(); ++i) oldValue.append(rows.parameter(i).getValue());
}

bool Dlg_SpeechSettings::edit() {
  setModal(true);
  // The values must be recorded before the dialog runs, because Test can overwrite the preferences
  // while it is open.
  keepOldValues();
  rows.showValues();
  if (!canShow()) {
    logUnshown(windowTitle());
    return result;
  }
  exec();
  return result;
}

// The first row takes the focus at each showing, whichever widget had it when the dialog was last
// hidden.
void Dlg_SpeechSettings::showEvent(QShowEvent* event) {
  SDialog::showEvent(event);
  rows.focusFirst();
}

// Reads the preferences, not the editors, so text typed into a row has to be committed before this
// call to have an effect.
void Dlg_SpeechSettings::setVoice() {
  const std::shared_ptr<Engine> engine = Engine::getEngine();
  engine->initVoice(Preferences::SpeechVoice.getSelectedIndex());
  engine->setSpeed(Preferences::SpeechSpeed.getIntValue());
  engine->setPitch(Preferences::SpeechPitch.getIntValue());
}

// The voice named is the one selected in the preferences at this moment, so callers commit or
// restore the values first.
void Dlg_SpeechSettings::confirm(const QString& key) {
  const std::shared_ptr<Engine> engine = Engine::getEngine();
  engine->speakPlainText(L::get(L::MESSAGE, key) + u' ' +
                         engine->getModeName(Preferences::SpeechVoice.getSelectedIndex()));
}

void Dlg_SpeechSettings::onOK() {
  // A row with an unusable text keeps the dialog open with the focus on that row; neither the
  // preferences nor the engine have changed by then.
  if (!rows.commitAll()) return;
  setVoice();
  confirm(VOICE_SET);
  result = true;
  hide();
}

// The restored values are shown too, so that no later commit of a field
// brings back what was typed.
void Dlg_SpeechSettings::onCancel() {
  // The second bound covers a Cancel before any values were recorded: oldValue is then empty and
  // the parameters stay as they are.
  for (int i = 0; i < rows.size() && i < oldValue.size(); ++i) {
    // The parameter gets back its raw value exactly as recorded, while the editor shows the
    // stripped form.
    rows.parameter(i).setValue(oldValue.at(i));
    rows.editor(i).setValue(rows.parameter(i).getStrippedValue());
  }
  // Needed even if nothing was committed by OK, since an earlier Test may have left the engine
  // with the tried values.
  setVoice();
  confirm(VOICE_SET);
  result = false;
  hide();
}

// Leaves result and the dialog's visibility alone, so the user can try several settings in a row
// before choosing OK or Cancel.
void Dlg_SpeechSettings::onTest() {
  if (!rows.commitAll()) return;
  setVoice();
  confirm(TEST_SENTENCE);
}

}  // namespace tavu
