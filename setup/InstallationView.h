#pragma once

#include <QString>
#include <QUrl>

namespace tavu::setup {

// What the installation thread asks of the window that shows it; each
// call is made from that thread.
class InstallationView {
 public:
  virtual ~InstallationView() = default;
  virtual void setProgress(const QString& text) = 0;
  // Shows the message and returns once the user has read it.
  virtual void showMessage(const QString& text) = 0;
  virtual void enableStart() = 0;
  // Hands the page to the desktop's URL handler; false when none took it.
  virtual bool openPage(const QUrl& page) = 0;
  // Ends the program with the status.
  virtual void finish(int status) = 0;
};

}  // namespace tavu::setup
