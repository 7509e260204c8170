#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <optional>

#include "platform/WindowMessages.h"

class QProcess;

namespace tavu::test {

using namespace std::chrono_literals;

// The real speech server of the stage folder ($TAVU_STAGE_DIR), started by a
// test or benchmark with its utterances going to WAV files of a folder of
// its own. Every server still running in the runtime folder is closed when
// it goes.
class SpeechServerProcess {
 public:
  // extra: further environment settings, "NAME=value".
  explicit SpeechServerProcess(const QString& wavFolder, const QStringList& extra = {});
  ~SpeechServerProcess();

  // True once its window answers with a voice table.
  bool waitUntilServing(std::chrono::milliseconds timeout = 15s);
  int processId() const;
  platform::WindowAddress address() const;
  // Its exit status (-1 when a signal ended it); none while it still runs
  // after timeout.
  std::optional<int> waitForExit(std::chrono::milliseconds timeout = 15s);
  // The signal that ended it, 0 when it exited; none while it still runs
  // after timeout.
  std::optional<int> waitForEndingSignal(std::chrono::milliseconds timeout = 15s);
  // What it and the servers it restarted printed.
  QString output() const;

  // Closes every speech server of the runtime folder, killing those that
  // do not end in time.
  static void closeAllServers();
  // A serving speech server of the runtime folder other than the process
  // notThis (one that restarted, say), waiting for it.
  static std::optional<platform::WindowAddress> waitForOtherServer(int notThis,
                                                                   std::chrono::milliseconds timeout = 15s);
  // The voice settings file that every server of the test program saves;
  // a test that needs the default voice removes it first.
  static QString voiceSettingsPath();

 private:
  std::unique_ptr<QProcess> process_;
  QTemporaryDir outputFolder_;
};

// True when a speech server's window answers with a voice table.
bool isServing(const platform::WindowAddress& window);

// One spoken text as the server wrote it (ZLT_SPEECH_WAV_DIR).
struct Utterance {
  QString text;
  QString wavPath;
  int serverProcessId = 0;
};

// The first utterance in folder whose text is text, waiting for it.
std::optional<Utterance> waitForUtterance(const QString& folder, const QString& text,
                                          std::chrono::milliseconds timeout = 15s);
// Every utterance written so far, in the order they were spoken.
QList<Utterance> utterancesIn(const QString& folder);

// What `sox <file> -n stat` says of a sound file.
struct SoundStatistics {
  double lengthSeconds = 0;
  double rmsAmplitude = 0;
};
std::optional<SoundStatistics> soxStatistics(const QString& path);

}  // namespace tavu::test
