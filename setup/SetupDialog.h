#pragma once

#include <QDialog>
#include <memory>

#include "setup/InstallFolders.h"
#include "setup/InstallationView.h"
#include "setup/SetupLog.h"

class QCheckBox;
class QPushButton;
class QTextEdit;
class QPlainTextEdit;
class QThread;

namespace tavu::setup {

class Installation;

// The installer's main dialog: the welcome text, the licence, the progress
// of the installation, the acceptance box, "Start Installation" and "Exit".
// The installation runs on a thread of its own and reaches the dialog by
// queued calls.
class SetupDialog : public QDialog, public InstallationView {
 public:
  // What "Exit" ends the program with.
  static constexpr int EXIT_STATUS = 255;

  SetupDialog(InstallFolders folders, SetupLog& log);
  ~SetupDialog() override;

  // Reads the licence into the dialog; false when it cannot be read, after
  // the message.
  bool loadLicense();

  void setProgress(const QString& text) override;
  void showMessage(const QString& text) override;
  void enableStart() override;
  bool openPage(const QUrl& page) override;
  void finish(int status) override;

  // Exit before the installation; ignored while it runs.
  void reject() override;

 private:
  void buildLayout();
  void showAboutBox();
  void updateStartButton();
  void startInstallation();

  InstallFolders folders_;
  SetupLog& log_;
  QTextEdit* welcome_;
  QPlainTextEdit* terms_;
  QTextEdit* progress_;
  QCheckBox* accept_;
  QPushButton* start_;
  QPushButton* exit_;
  bool installing_ = false;
  std::unique_ptr<Installation> installation_;
  std::unique_ptr<QThread> thread_;
};

}  // namespace tavu::setup
