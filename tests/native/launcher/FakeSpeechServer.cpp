// Stands in for the speech server in the launcher's tests, steered by its
// environment:
//   TAVU_FAKE_SERVER_RECORD    file it appends "started with <n> arguments"
//                              to, and "window" just before its window
//                              appears
//   TAVU_FAKE_SERVER_DELAY_MS  how long it takes to show its window
// Its window answers every message with 0; it runs until killed.
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QThread>

#include "native/zlt_speech_protocol/SpeechProtocol.h"
#include "platform/MessageWindow.h"

namespace {

void record(const QByteArray& line) {
  QFile file(qEnvironmentVariable("TAVU_FAKE_SERVER_RECORD"));
  if (file.open(QIODevice::Append)) file.write(line + '\n');
}

}  // namespace

int main(int argc, char**) {
  record("started with " + QByteArray::number(argc - 1) + " arguments");
  QThread::msleep(static_cast<unsigned long>(qEnvironmentVariableIntValue("TAVU_FAKE_SERVER_DELAY_MS")));
  record("window");
  const auto window = tavu::platform::MessageWindow::create(
      tavu::speech_protocol::WINDOW_CLASS, [](auto&, const auto&) { return 0; });
  if (!window) return 1;
  for (;;) pause();
}
