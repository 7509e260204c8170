#pragma once

#include <QDialog>
#include <QString>

#include "native/zlt_speech_protocol/SpeakingDialogMark.h"

namespace tavu {

// The base of the program's speaking dialogs: modal, owned by the main
// frame, in the program's dialog font, and marked for assistive technology
// by its accessible description, so that the speech library's hooks leave
// the speaking of it to the dialog itself.
class SDialog : public QDialog {
 public:
  static inline const QString ACCESSIBLE_DESCRIPTION =
      QString::fromLatin1(speech_protocol::SPEAKING_DIALOG_DESCRIPTION);

  explicit SDialog(QWidget* owner);

  // False without a display to show a dialog on (the offscreen platform):
  // the program then logs what it would have asked.
  static bool canShow();
  // The log file of the state folder that takes what no dialog could show.
  static void setLogFileName(const QString& name);
  static void logUnshown(const QString& text);

 protected:
  // Packed to its preferred size, at most half the screen, centred.
  void packAndCentre();
  // No exception of a handler leaves the dialog.
  bool event(QEvent* event) override;
};

}  // namespace tavu
