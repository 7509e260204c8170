// The speech path's latencies, on the real speech server of the stage
// folder writing into WAV files (so no sound device is needed):
//   SentMessageRoundTrip    a sent message and its answer
//   EngineQueryRoundTrip    the same through Engine, server lookup included
//   SpeakPlainText          from Engine.speakPlainText returning to the
//                           server handing the text to espeak-ng
//                           (handover_median_us) and to espeak-ng's first
//                           synthesized sample (first_sample_median_us)
// Run: build/bench/tavu_speech_bench
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <vector>

#include "native/zlt_speech_protocol/SpeechProtocol.h"
#include "platform/NativeLibrary.h"
#include "speech/Engine.h"
#include "tests/support/SpeechServerProcess.h"

namespace {

using namespace tavu;
using Clock = std::chrono::steady_clock;

struct Bench {
  QTemporaryDir wavFolder;
  std::unique_ptr<test::SpeechServerProcess> server;
};

Bench* bench = nullptr;

long long nowNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

double medianMicroseconds(std::vector<long long> nanoseconds) {
  if (nanoseconds.empty()) return 0;
  std::sort(nanoseconds.begin(), nanoseconds.end());
  return static_cast<double>(nanoseconds[nanoseconds.size() / 2]) / 1000.0;
}

// The timing lines the server has written so far.
QList<QByteArray> timingLines() {
  QFile file(bench->wavFolder.filePath(QStringLiteral("timing.log")));
  if (!file.open(QIODevice::ReadOnly)) return {};
  QList<QByteArray> lines = file.readAll().split('\n');
  lines.removeAll(QByteArray());
  return lines;
}

long long field(const QByteArray& line, const QByteArray& name) {
  const qsizetype start = line.indexOf(name + '=');
  if (start < 0) return 0;
  return line.mid(start + name.size() + 1).split(' ').first().toLongLong();
}

void SentMessageRoundTrip(benchmark::State& state) {
  const platform::WindowAddress server = bench->server->address();
  for (auto _ : state) {
    benchmark::DoNotOptimize(platform::sendMessage(server, {speech_protocol::MSG_GETVOICECOUNT, 0, 0}));
  }
}
BENCHMARK(SentMessageRoundTrip)->Unit(benchmark::kMicrosecond);

void EngineQueryRoundTrip(benchmark::State& state) {
  const auto engine = Engine::getEngine();
  for (auto _ : state) benchmark::DoNotOptimize(engine->getVoiceCount());
}
BENCHMARK(EngineQueryRoundTrip)->Unit(benchmark::kMicrosecond);

void SpeakPlainText(benchmark::State& state) {
  const auto engine = Engine::getEngine();
  std::vector<long long> handover, firstSample;
  int spoken = 0;
  for (auto _ : state) {
    const qsizetype before = timingLines().size();
    engine->speakPlainText(QStringLiteral("Welcome to TAVU, number %1.").arg(++spoken));
    const long long returned = nowNanoseconds();
    // The server writes the line once the utterance is synthesized.
    QList<QByteArray> lines;
    while ((lines = timingLines()).size() <= before) QThread::usleep(200);
    const QByteArray& line = lines.back();
    handover.push_back(field(line, "handed") - returned);
    firstSample.push_back(field(line, "first-sample") - returned);
    state.SetIterationTime(static_cast<double>(std::max(firstSample.back(), 0LL)) / 1e9);
  }
  state.counters["handover_median_us"] = medianMicroseconds(handover);
  state.counters["first_sample_median_us"] = medianMicroseconds(firstSample);
}
BENCHMARK(SpeakPlainText)->UseManualTime()->Iterations(100)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Folders of its own, so no server or setting of the user is touched.
  QTemporaryDir home;
  const QByteArray root = home.path().toLocal8Bit();
  setenv("HOME", root.constData(), 1);
  setenv("XDG_STATE_HOME", (root + "/state").constData(), 1);
  setenv("XDG_CONFIG_HOME", (root + "/config").constData(), 1);
  setenv("XDG_RUNTIME_DIR", (root + "/runtime").constData(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("TAVU_STAGE_DIR", TAVU_BUILD_STAGE_DIR, 0);
  QFile::setPermissions(home.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

  benchmark::Initialize(&argc, argv);
  Bench state;
  bench = &state;
  state.server = std::make_unique<test::SpeechServerProcess>(state.wavFolder.path());
  if (!state.server->waitUntilServing()) {
    fprintf(stderr, "the speech server did not start:\n%s\n", qPrintable(state.server->output()));
    return 1;
  }
  auto library = std::make_shared<platform::NativeLibrary>();
  std::string error;
  if (!library->load(std::string(TAVU_BUILD_STAGE_DIR) + "/lib/libzlt_speech.so", &error)) {
    fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  Engine::setLibrary(library);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Engine::shutdown();
  return 0;
}
