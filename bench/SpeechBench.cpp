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

#include <QTemporaryDir>
#include <QThread>
#include <vector>

#include "bench/ServerTiming.h"
#include "native/zlt_speech_protocol/SpeechProtocol.h"
#include "platform/NativeLibrary.h"
#include "speech/Engine.h"
#include "tests/support/SpeechServerProcess.h"

namespace {

using namespace tavu;
using namespace tavu::bench_support;

struct Bench {
  QTemporaryDir wavFolder;
  std::unique_ptr<test::SpeechServerProcess> server;
};

Bench* bench = nullptr;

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
    const qsizetype before = timingLines(bench->wavFolder.path()).size();
    engine->speakPlainText(QStringLiteral("Welcome to TAVU, number %1.").arg(++spoken));
    const long long returned = nowNanoseconds();
    // The server writes the line once the utterance is synthesized.
    QList<QByteArray> lines;
    while ((lines = timingLines(bench->wavFolder.path())).size() <= before) QThread::usleep(200);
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
  QTemporaryDir home;
  useFoldersOf(home);
  setenv("TAVU_STAGE_DIR", TAVU_BUILD_STAGE_DIR, 0);

  benchmark::Initialize(&argc, argv);
  Bench state;
  bench = &state;
  state.server = startServer(state.wavFolder.path());
  if (!state.server) return 1;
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
