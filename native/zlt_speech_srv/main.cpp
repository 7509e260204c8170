// zlt_speech_srv: owns the text-to-speech engine for the whole system and
// serves the speech library's requests through its hidden window
// "ZLT_SPEECH" and the shared mapping. With ZLT_SPEECH_WAV_DIR set it
// writes every utterance into that folder as a WAV file instead of playing
// it (see WavRecorder.h).
#include <signal.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "native/zlt_speech_protocol/SpeechProtocol.h"
#include "native/zlt_speech_srv/EspeakEngine.h"
#include "native/zlt_speech_srv/ProcessRestart.h"
#include "native/zlt_speech_srv/QtServerHost.h"
#include "native/zlt_speech_srv/SpeechServer.h"
#include "platform/Folders.h"
#include "platform/MessageWindow.h"

namespace {

using namespace tavu;
using namespace tavu::speech_server;

// Posts WM_CLOSE to every older server until none is left.
void closeOlderServers() {
  while (const auto older = platform::findWindow(speech_protocol::WINDOW_CLASS)) {
    platform::postMessage(*older, {platform::WM_CLOSE, 0, 0});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

std::string wavFolder() {
  const char* folder = std::getenv("ZLT_SPEECH_WAV_DIR");
  if (!folder || !*folder) return {};
  if (!platform::makeFolders(folder, 0700)) std::fprintf(stderr, "zlt_speech_srv: cannot create %s\n", folder);
  return folder;
}

bool hasDisplay() {
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

}  // namespace

int main(int argc, char** argv) {
  ProcessRestart::prepare();
  // A client that goes away before its answer must not end the server.
  signal(SIGPIPE, SIG_IGN);
  closeOlderServers();
  // Dialogs need a display; without one Qt falls back to none.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb;offscreen");
  QApplication application(argc, argv);
  application.setQuitOnLastWindowClosed(false);

  EspeakEngine engine(wavFolder());
  QtServerHost host(hasDisplay());
  SpeechServer server(host, engine, VoiceSettings::defaultPath());
  std::string error;
  const auto window = platform::MessageWindow::create(
      speech_protocol::WINDOW_CLASS,
      [&](platform::MessageWindow& self, const platform::WindowMessage& message) {
        host.setWindow(&self);
        const int32_t result = server.handle(message);
        if (message.number == platform::WM_CREATE) ProcessRestart::guardFatalSignals();
        // exit, not quit: quit would first ask the open dialogs to close,
        // and the message dialog refuses.
        if (message.number == platform::WM_DESTROY)
          QMetaObject::invokeMethod(&application, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        return result;
      },
      &error);
  if (!window) {
    std::fprintf(stderr, "zlt_speech_srv: %s\n", error.c_str());
    return 1;
  }
  application.exec();
  window->waitUntilDestroyed();
  return 0;
}
