#pragma once

#include <functional>

#include "native/zlt_speech_srv/ServerHost.h"

namespace tavu::platform {
class MessageWindow;
}

namespace tavu::speech_server {

// The server's process: Qt dialogs on the GUI thread while the window's
// thread goes on serving, restarts through ProcessRestart. Without a
// display (Qt's offscreen or minimal platform), or while a dialog is open,
// dialogs are logged on standard error instead.
class QtServerHost : public ServerHost {
 public:
  explicit QtServerHost(bool hasDisplay) : hasDisplay_(hasDisplay) {}

  // The window whose thread calls this host; set before it handles a
  // message.
  void setWindow(platform::MessageWindow* window) { window_ = window; }

  RestartChoice askRestart(const std::string& message) override;
  void showInformation(const std::string& title, const std::string& text) override;
  void restart() override;
  void exitProcess(int status) override;
  void destroyWindow() override;

 private:
  // Runs dialog on the GUI thread and serves the window until it is done.
  int runModal(std::function<int()> dialog);
  bool canShowDialog() const;

  const bool hasDisplay_;
  // Touched by the window's thread only.
  bool dialogOpen_ = false;
  platform::MessageWindow* window_ = nullptr;
};

}  // namespace tavu::speech_server
