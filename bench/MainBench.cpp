// A touch on the drawing, from the press on the canvas to its text handed
// over to the real speech server of the stage folder (writing WAV files, so
// no sound device is needed), in the whole main program started on the
// offscreen platform:
//   press_handled_median_us    until the press is handled: its text posted
//                              (Engine.speakPlainText has returned), shown
//                              in the status bar and the shape selected
//   press_to_server_median_us  until the server handed the text to
//                              espeak-ng (its timing.log line)
// for a shape and a text of the town map sample and of a generated drawing
// of 10,000 elements.
// Run: build/bench/tavu_main_bench
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/ServerTiming.h"
#include "canvas/KestoCanvas.h"
#include "main/AFrame.h"
#include "main/Main.h"
#include "tests/support/SpeechServerProcess.h"

namespace {

using namespace tavu;
using namespace tavu::bench_support;

constexpr int GENERATED_ELEMENTS = 10000;

struct Bench {
  QTemporaryDir home;
  QTemporaryDir wavFolder;
  std::unique_ptr<test::SpeechServerProcess> server;
};

Bench* bench = nullptr;

// Rows of titled rectangles and texts, ten to a titled group; elements
// counts every element below the root, titles included.
QByteArray generatedDrawing(int elements) {
  QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='1000' viewBox='0 0 1000 1000'>";
  // Per group: its title and ten shapes with a title each.
  const int groups = elements / 21, perRow = int(std::ceil(std::sqrt(groups * 10.0)));
  const double cell = 1000.0 / perRow;
  for (int i = 0; i < groups * 10; ++i) {
    if (i % 10 == 0) svg += (i ? "</g>" : "") + QByteArray("<g><title>group ") + QByteArray::number(i / 10) + "</title>";
    const QByteArray x = QByteArray::number((i % perRow) * cell), y = QByteArray::number((i / perRow) * cell);
    const QByteArray size = QByteArray::number(cell * 0.8), title = "<title>shape " + QByteArray::number(i) + "</title>";
    if (i % 2 == 0)
      svg += "<rect x='" + x + "' y='" + y + "' width='" + size + "' height='" + size + "' fill='#4080c0'>" + title +
             "</rect>";
    else
      svg += "<text x='" + x + "' y='" + QByteArray::number((i / perRow + 0.7) * cell) + "' font-size='" +
             QByteArray::number(cell * 0.6) + "'>" + title + "T" + QByteArray::number(i) + "</text>";
  }
  return svg + "</g></svg>";
}

// The program on one drawing, shown.
std::unique_ptr<Main> startOn(const QString& file) {
  auto main = std::make_unique<Main>(QStringList{file}, QString::fromUtf8(TAVU_BUILD_STAGE_DIR));
  const bool shown = QTest::qWaitFor(
      [&] { return main->getCanvas().getGraphicsNode() && main->_getFrame()->windowTitle().contains("] "); }, 60000);
  if (!shown) fprintf(stderr, "%s was not shown\n", qPrintable(file));
  return main;
}

// Touches the document point again and again.
void touch(benchmark::State& state, const QString& file, const QPointF& documentPoint) {
  const std::unique_ptr<Main> main = startOn(file);
  KestoCanvas& canvas = main->getCanvas();
  const QPointF point = canvas.getViewBoxTransform_VB().map(documentPoint);
  std::vector<long long> handled, toServer;
  for (auto _ : state) {
    const qsizetype before = timingLines(bench->wavFolder.path()).size();
    const long long pressed = nowNanoseconds();
    QMouseEvent press(QEvent::MouseButtonPress, point, canvas.mapToGlobal(point), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(&canvas, &press);
    const long long done = nowNanoseconds();
    state.PauseTiming();
    QMouseEvent release(QEvent::MouseButtonRelease, point, canvas.mapToGlobal(point), Qt::LeftButton, {}, {});
    QApplication::sendEvent(&canvas, &release);
    QList<QByteArray> lines;
    while ((lines = timingLines(bench->wavFolder.path())).size() <= before) QTest::qWait(1);
    handled.push_back(done - pressed);
    toServer.push_back(field(lines.back(), "handed") - pressed);
    // Let the 100 ms highlight of a text pass.
    QTest::qWait(120);
    state.ResumeTiming();
  }
  state.counters["press_handled_median_us"] = medianMicroseconds(handled);
  state.counters["press_to_server_median_us"] = medianMicroseconds(toServer);
}

QString sample(const char* name) { return QString::fromUtf8(TAVU_BUILD_STAGE_DIR) + "/samples/" + name; }

void MapShape(benchmark::State& state) { touch(state, sample("map.svg"), {880, 190}); }
BENCHMARK(MapShape)->Iterations(50)->Unit(benchmark::kMicrosecond);

void FlowerText(benchmark::State& state) { touch(state, sample("flower.svg"), {730, 105}); }
BENCHMARK(FlowerText)->Iterations(50)->Unit(benchmark::kMicrosecond);

QString generatedFile() {
  const QString path = bench->home.filePath(QStringLiteral("generated.svg"));
  QFile file(path);
  if (!file.exists() && file.open(QIODevice::WriteOnly)) file.write(generatedDrawing(GENERATED_ELEMENTS));
  return path;
}

// A rectangle and a text in the middle of the grid: shapes 2380 and 2381
// of 69 to a row.
constexpr double CELL = 1000.0 / 69;
void GeneratedShape(benchmark::State& state) { touch(state, generatedFile(), {34.5 * CELL, 34.5 * CELL}); }
BENCHMARK(GeneratedShape)->Iterations(50)->Unit(benchmark::kMicrosecond);

void GeneratedText(benchmark::State& state) { touch(state, generatedFile(), {35 * CELL + 2, 34.5 * CELL}); }
BENCHMARK(GeneratedText)->Iterations(50)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  Bench state;
  bench = &state;
  useFoldersOf(state.home);
  setenv("TAVU_STAGE_DIR", TAVU_BUILD_STAGE_DIR, 0);

  benchmark::Initialize(&argc, argv);
  QApplication application(argc, argv);
  state.server = startServer(state.wavFolder.path());
  if (!state.server) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
