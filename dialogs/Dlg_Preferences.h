#pragma once

#include <QString>
#include <vector>

#include "dialogs/ParameterRows.h"
#include "dialogs/SDialog.h"

class QPushButton;

namespace tavu {

class Parameter;

// The preferences dialog: a row per setting with its label and editor, OK,
// Cancel and "Reset to Default Settings", which deletes the settings file
// and starts the program anew through its launcher. Kept for the run and
// hidden between uses.
class Dlg_Preferences : public SDialog {
 public:
  static inline const QString RESTART_QUESTION = QStringLiteral("Default settings requires restart. Restart now?");
  static inline const QString RESTARTING = QStringLiteral("TAVU is restarting.");
  static inline const QString CANNOT_DELETE = QStringLiteral("The settings file cannot be deleted.");
  static inline const QString CANNOT_RESTART = QStringLiteral("TAVU cannot be restarted.");
  // The pause between the announcement and the end.
  static constexpr int RESTART_DELAY_MS = 1000;

  // settingsPath: the file a reset deletes; launcherPath: the program that
  // starts the system.
  Dlg_Preferences(std::vector<Parameter*> params, const QString& title, QWidget* frame, QString settingsPath,
                  QString launcherPath);

  // Shows the dialog modally, then says its title; true after OK.
  bool edit();
  bool getResult() const { return result; }

  void onOK();
  void onCancel();
  void onReset();

 protected:
  // Escape.
  void reject() override { onCancel(); }
  // The close box only hides the dialog: the answer stays as it was.
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* makeRowsPanel();
  QWidget* makeButtonsPanel();
  void restart();
  // The program ends with status 0 once the engine is closed.
  static void endProgram();

  ParameterRows rows;
  QString settingsPath;
  QString launcherPath;
  QWidget* buttons = nullptr;
  QPushButton* okButton = nullptr;
  bool result = false;
  bool resetting = false;
};

}  // namespace tavu
