#pragma once

#include <QStringList>

#include "dialogs/ParameterRows.h"
#include "dialogs/SDialog.h"

class QPushButton;

namespace tavu {

// The speech settings: voice, speed and pitch, with OK, Cancel and Test.
// Its confirmations go to the engine itself, so they are heard while
// speech is muted and stay out of the history and the status bar.
class Dlg_SpeechSettings : public SDialog {
 public:
  static inline const QString VOICE_SET = QStringLiteral("Voice set to:");
  static inline const QString TEST_SENTENCE = QStringLiteral("This is a test for voice:");

  explicit Dlg_SpeechSettings(QWidget* frame);

  // Shows the dialog modally; false after Cancel.
  bool edit();
  bool getResult() const { return result; }
  // Voice, speed and pitch go to the engine.
  static void setVoice();

  void onOK();
  void onCancel();
  void onTest();
  // The values of the opening, kept for Cancel.
  void keepOldValues();

 protected:
  // Escape and the close box.
  void reject() override { onCancel(); }
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* makeRowsPanel();
  QWidget* makeButtonsPanel();
  void initFields();
  static void confirm(const QString& key);

  ParameterRows rows;
  QStringList oldValue;
  QPushButton* okButton = nullptr;
  bool result = true;
};

}  // namespace tavu
