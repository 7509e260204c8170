#pragma once

#include <string>

namespace tavu::speech_server {

// The server's message dialog ends with the number of its button.
enum class RestartChoice {
  RESTART = 1001,
  CLOSE_WITHOUT_RESTART = 1002,
  RESTART_WITH_DIFFERENT_VOICE = 1003,
};

// What the speech server asks of the process around it.
class ServerHost {
 public:
  virtual ~ServerHost() = default;

  // The message dialog with its three choices, modal; requests are still
  // served meanwhile. Without a display, or while another dialog is open,
  // the message is logged and the answer is CLOSE_WITHOUT_RESTART.
  virtual RestartChoice askRestart(const std::string& message) = 0;
  // One of the engine's information dialogs, modal; logged without a
  // display or while another dialog is open.
  virtual void showInformation(const std::string& title, const std::string& text) = 0;
  // Starts a new server and ends this process with status -1; returns only
  // when this process has already begun a restart.
  virtual void restart() = 0;
  // Ends this process at once.
  virtual void exitProcess(int status) = 0;
  // Destroys the server's window; the server then ends with status 0.
  virtual void destroyWindow() = 0;
};

}  // namespace tavu::speech_server
