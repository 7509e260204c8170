#pragma once

#include <sys/types.h>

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
class Launcher : public QObject {
 public:
  // Looks for the main frame every 100 ms, at most this many times.
  static constexpr int LOOK_INTERVAL_MS = 100, MAX_LOOKS = 3000;

  // withDisplay: the splash and the alert are shown; without a display the
  // alert is only logged.
  Launcher(std::string programFolder, MainFrameFinder& finder, bool withDisplay);
  ~Launcher() override;

  // False when the main program could not be started: the launcher is done.
  bool start(const std::vector<std::string>& arguments);

 private:
  void lookForMainFrame();
  void giveUpWaitingForMainFrame();
  void waitForMainProgramEnd();

  std::string libFolder_;
  MainFrameFinder& finder_;
  std::unique_ptr<Splash> splash_;
  bool withDisplay_;
  QTimer lookTimer_;
  int looksLeft_;
  pid_t mainProgram_ = -1;
  std::thread mainProgramWait_;
};

}  // namespace tavu::launcher
