#include "native/launcher/Launcher.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QMessageBox>
#include <cstdlib>

#include "native/launcher/Processes.h"
#include "native/zlt_speech_protocol/SpeechProtocol.h"
#include "platform/LogFile.h"
#include "platform/WindowMessages.h"

namespace tavu::launcher {

namespace {

constexpr const char* ALERT_TEXT = "Unable to start TAVU";
constexpr const char* SPEECH_SERVER_FAILURE = "The speech server did not start: TAVU runs without speech";
constexpr const char* SPEECH_SERVER_LATE = "The speech server did not answer in time: TAVU starts without waiting";

// TAVU_LAUNCHER_MAX_LOOKS, read by the launcher alone, lets the tests shorten
// the wait for the main frame; a missing or bad value keeps MAX_LOOKS.
int maxLooks() {
  const char* value = std::getenv("TAVU_LAUNCHER_MAX_LOOKS");
  if (!value) return Launcher::MAX_LOOKS;
  char* end = nullptr;
  const long looks = std::strtol(value, &end, 10);
  return (*value && !*end && looks > 0 && looks <= Launcher::MAX_LOOKS) ? static_cast<int>(looks)
                                                                        : Launcher::MAX_LOOKS;
}

void showAlert() {
  auto* box = new QMessageBox(QMessageBox::NoIcon, "Alert!", ALERT_TEXT, QMessageBox::Ok);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->show();
}

}  // namespace

Launcher::Launcher(std::string programFolder, MainFrameFinder& finder, bool withDisplay)
    : libFolder_(programFolder + "/lib"), finder_(finder), withDisplay_(withDisplay), looksLeft_(maxLooks()) {
  serverLookTimer_.setInterval(SERVER_LOOK_INTERVAL_MS);
  connect(&serverLookTimer_, &QTimer::timeout, this, &Launcher::lookForSpeechServer);
  lookTimer_.setInterval(LOOK_INTERVAL_MS);
  connect(&lookTimer_, &QTimer::timeout, this, &Launcher::lookForMainFrame);
}

Launcher::~Launcher() {
  if (mainProgramWait_.joinable()) mainProgramWait_.join();
}

void Launcher::start(const std::vector<std::string>& arguments) {
  if (withDisplay_) {
    splash_ = std::make_unique<Splash>();
    splash_->show();
  }
  arguments_ = arguments;
  // The programs are started by full path; the lib folder becomes their
  // working folder.
  if (chdir(libFolder_.c_str()) != 0) platform::appendLogLine(LOG_FILE, "chdir( " + libFolder_ + " ) failed");
  // The viewer runs on without speech.
  speechServer_ = createProcess(libFolder_ + "/zlt_speech_srv", {});
  if (speechServer_ < 0) platform::appendLogLine(LOG_FILE, SPEECH_SERVER_FAILURE);
  serverStart_.start();
  serverLookTimer_.start();
}

void Launcher::lookForSpeechServer() {
  if (speechServerIsStarting()) return;
  serverLookTimer_.stop();
  startMainProgram();
}

// A server that ended (it may have restarted itself) is not waited for.
bool Launcher::speechServerIsStarting() const {
  if (speechServer_ <= 0 || platform::isWindow({speech_protocol::WINDOW_CLASS, speechServer_}) ||
      hasEnded(speechServer_))
    return false;
  if (serverStart_.elapsed() < SERVER_START_LIMIT_MS) return true;
  platform::appendLogLine(LOG_FILE, SPEECH_SERVER_LATE);
  return false;
}

void Launcher::startMainProgram() {
  mainProgram_ = startAwaitedProcess(libFolder_ + "/TavuViewerMain", arguments_);
  if (mainProgram_ <= 0) {
    QCoreApplication::exit(0);
    return;
  }
  lookTimer_.start();
  mainProgramWait_ = std::thread(&Launcher::waitForMainProgramEnd, this);
}

void Launcher::lookForMainFrame() {
  if (finder_.hasViewableWindowOf(mainProgram_)) {
    lookTimer_.stop();
    if (splash_) splash_->finish();
  } else if (--looksLeft_ <= 0) {
    giveUpWaitingForMainFrame();
  }
}

void Launcher::giveUpWaitingForMainFrame() {
  lookTimer_.stop();
  if (!withDisplay_) {
    platform::appendLogLine(LOG_FILE, ALERT_TEXT);
    return;
  }
  splash_->finish();
  showAlert();
}

// Runs on a thread of its own; the event loop ends through a queued call.
void Launcher::waitForMainProgramEnd() {
  awaitProcessEnd(mainProgram_);
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

}  // namespace tavu::launcher
