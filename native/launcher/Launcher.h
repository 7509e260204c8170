#pragma once

#include <sys/types.h>

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "native/launcher/MainFrameFinder.h"
#include "native/launcher/Splash.h"

namespace tavu::launcher {

// Starts the speech server and the main program from the lib folder beside
// the launcher, shows the splash until the main frame is up, and ends the
// event loop once the main program has ended.
//
// The main program starts once the speech server's window answers: a new
// server first closes the one left running, so a main program started at
// once could find that older server on its way out, or none, and go
// without voices.
class Launcher : public QObject {
 public:
  // Looks for the main frame every 100 ms, at most this many times.
  static constexpr int LOOK_INTERVAL_MS = 100, MAX_LOOKS = 3000;
  // Looks for the speech server's window every 10 ms; after this long the
  // main program starts without it.
  static constexpr int SERVER_LOOK_INTERVAL_MS = 10, SERVER_START_LIMIT_MS = 5000;

  // withDisplay: the splash and the alert are shown; without a display the
  // alert is only logged.
  Launcher(std::string programFolder, MainFrameFinder& finder, bool withDisplay);
  ~Launcher() override;

  // Starts the speech server; the main program follows from the event
  // loop, which ends at once when the main program cannot be started.
  void start(const std::vector<std::string>& arguments);

 private:
  void lookForSpeechServer();
  bool speechServerIsStarting() const;
  void startMainProgram();
  void lookForMainFrame();
  void giveUpWaitingForMainFrame();
  void waitForMainProgramEnd();

  std::string libFolder_;
  MainFrameFinder& finder_;
  std::unique_ptr<Splash> splash_;
  bool withDisplay_;
  std::vector<std::string> arguments_;
  pid_t speechServer_ = -1;
  QTimer serverLookTimer_;
  QElapsedTimer serverStart_;
  QTimer lookTimer_;
  int looksLeft_;
  pid_t mainProgram_ = -1;
  std::thread mainProgramWait_;
};

}  // namespace tavu::launcher
