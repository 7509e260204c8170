/*
 * Runs the settings dialog and, on request, puts the program back to its defaults by deleting the
 * settings file and starting anew. edit loads the current values into the rows, enters the modal
 * loop and returns the result left by onOK or onCancel. A reset goes from onReset through restart
 * to endProgram. A refused question or a failed deletion stops it with the dialog still usable,
 * while a failed launch still ends the program.
 */
#include "dialogs/Dlg_Preferences.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QTimer>

#include "dialogs/Dlg_Message.h"
#include "params/Parameter.h"
#include "speech/Engine.h"
#include "speech/Speech.h"
#include "speechui/Guarded.h"
#include "speechui/SButton.h"
#include "util/Exec.h"
#include "util/L.h"
#include "util/StandardStreams.h"
#include "util/WindowUtils.h"

namespace tavu {

Dlg_Preferences::Dlg_Preferences(std::vector<Parameter*> params, const QString& title, QWidget* frame,
                                 QString settingsPath, QString launcherPath)
    : SDialog(frame),
      rows(std::move(params), nullptr),
      settingsPath(std::move(settingsPath)),
      launcherPath(std::move(launcherPath)) {
  setWindowTitle(title);
  WindowUtils::constrain(this, makeRowsPanel(), 0, 0, 1, 1, WindowUtils::HORIZONTAL, WindowUtils::CENTER, 1, 0, 5, 5, 5,
                         5);
  WindowUtils::constrain(this, buttons = makeButtonsPanel(), 0, 1, 1, 1, WindowUtils::NONE, WindowUtils::CENTER, 0, 0,
                         2, 2, 2, 2);
  // Only a button inside its dialog can become the default one.
  okButton->setDefault(true);
  packAndCentre();
}

QWidget* Dlg_Preferences::makeRowsPanel() {
  auto* panel = new QWidget;
  for (int i = 0; i < rows.size(); ++i) {
    WindowUtils::constrain(panel, rows.makeLabel(i), 0, i, 1, 1, WindowUtils::NONE, WindowUtils::EAST, 0, 1, 3, 3, 0,
                           3);
    WindowUtils::constrain(panel, rows.placeEditor(i, panel), 1, i, 1, 1, WindowUtils::BOTH, WindowUtils::CENTER, 1, 1,
                           3, 3, 0, 3);
  }
  return panel;
}

QWidget* Dlg_Preferences::makeButtonsPanel() {
  auto* panel = new QWidget;
  auto* ok = new SButton(QStringLiteral("OK"));
  ok->setMnemonic(u'O');
  okButton = ok;
  auto* cancel = new SButton(QStringLiteral("Cancel"));
  cancel->setMnemonic(u'C');
  auto* reset = new SButton(QStringLiteral("Reset to Default Settings"));
  connect(ok, &QPushButton::clicked, this, [this] { guarded([this] { onOK(); }); });
  connect(cancel, &QPushButton::clicked, this, [this] { guarded([this] { onCancel(); }); });
  connect(reset, &QPushButton::clicked, this, [this] { guarded([this] { onReset(); }); });
  WindowUtils::constrain(panel, ok, 0, 0, 1, 1, WindowUtils::HORIZONTAL, WindowUtils::CENTER, 1, 0, 5, 5, 0, 0);
  WindowUtils::constrain(panel, cancel, 1, 0, 1, 1, WindowUtils::HORIZONTAL, WindowUtils::CENTER, 1, 0, 5, 5, 0, 0);
  WindowUtils::constrain(panel, reset, 0, 1, 2, 1, WindowUtils::HORIZONTAL, WindowUtils::CENTER, 1, 0, 5, 5, 0, 0);
  rows.orderFocus({ok, cancel, reset});
  return panel;
}

bool Dlg_Preferences::edit() {
  // The dialog is reused, so the editors are filled from the parameters at each opening.
  rows.showValues();
  if (!canShow()) {
    logUnshown(windowTitle());
  } else {
    setModal(true);
    exec();
  }
  // Also said when the dialog could not be shown.
  Speech::sayAndDisplay(windowTitle());
  return result;
}

// Each opening begins at the first row.
void Dlg_Preferences::showEvent(QShowEvent* event) {
  SDialog::showEvent(event);
  rows.focusFirst();
}

// Does not call the base class: QDialog would answer the close with reject, and so with onCancel,
// which sets result to false. Hiding is enough to end exec.
void Dlg_Preferences::closeEvent(QCloseEvent* event) {
  hide();
  event->accept();
}

void Dlg_Preferences::onOK() {
  // A row that cannot be committed keeps the dialog open with result unchanged.
  if (!rows.commitAll()) return;
  result = true;
  hide();
}

void Dlg_Preferences::onCancel() {
  result = false;
  hide();
}

// Asked in a box owned by the main frame; anything but Yes changes nothing.
void Dlg_Preferences::onReset() {
  // The event loop goes on running between the launch of the new program and the end of this one;
  // the flag stops a second reset in that time.
  if (resetting) return;
  Dlg_Message question(parentWidget(), L::get(L::MESSAGE, RESTART_QUESTION), Dlg_Message::MB_YESNOCANCEL);
  if (question.show() != Dlg_Message::YES) return;
  resetting = true;
  buttons->setEnabled(false);
  // A settings file that does not exist counts as deleted, and the restart goes ahead.
  if (QFile::exists(settingsPath) && !QFile::remove(settingsPath)) {
    out().println("can't delete " + settingsPath);
    Dlg_Message::show(parentWidget(), L::get(L::MESSAGE, CANNOT_DELETE) + u' ' + settingsPath);
    // Both are undone only here, so the user can go on or try again. After a successful deletion
    // they stay as they are, because the program is about to end.
    buttons->setEnabled(true);
    resetting = false;
    return;
  }
  restart();
}

// The new program starts before this one says it is going; the settings
// are not written on this way out, so the new one begins with the defaults.
void Dlg_Preferences::restart() {
  if (!Exec::exec(launcherPath, {}, false, false)) {
    Dlg_Message::show(parentWidget(), L::get(L::MESSAGE, CANNOT_RESTART));
    // The settings file is already gone at this point, so the program ends even though no new one
    // was started.
    endProgram();
    return;
  }
  Speech::sayAndDisplay(L::get(L::MESSAGE, RESTARTING));
  // A timer, not a sleep, keeps the event loop running during the pause. It is tied to the
  // application object and not to the dialog, so it still fires if the dialog is destroyed first.
  QTimer::singleShot(RESTART_DELAY_MS, QCoreApplication::instance(), [] { guarded(&endProgram); });
}

void Dlg_Preferences::endProgram() {
  // The engine is closed before the loops are told to stop. exit returns here at once; it makes
  // the thread's running event loops end, the modal one of this dialog included.
  Engine::shutdown();
  QCoreApplication::exit(0);
}

}  // namespace tavu
