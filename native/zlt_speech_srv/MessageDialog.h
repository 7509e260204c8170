#pragma once

#include <QDialog>

class QCloseEvent;
class QHBoxLayout;
class QHideEvent;
class QShowEvent;

namespace tavu::speech_server {

// The server's message dialog: the message and three buttons, each ending
// the dialog with its number (RestartChoice). It stays on top of other
// windows and only its buttons close it.
class MessageDialog : public QDialog {
 public:
  explicit MessageDialog(const QString& message);

  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void addChoice(const QString& caption, int result);
  void raiseLater();

  QHBoxLayout* buttons_;
};

}  // namespace tavu::speech_server
