// Parse + build, render and hit test on generated drawings of 100, 1,000
// and 10,000 elements; parse + build of 10,000 rectangles styled by class
// rules against the same by id rules; then the whole road (parse, build, render) of the
// 10,000-element drawing against rsvg-convert on the same file.
#include "svg/BridgeContext.h"
#include "svg/DocumentLoader.h"
#include "svg/GraphicsTreeBuilder.h"
#include "svg/HitTest.h"
#include "svg/RootGraphicsNode.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>

namespace {

using namespace tavu::svg;

constexpr int SIDE = 1000;  // user units and pixels of the drawings

// Rows of rectangles, circles, paths and texts in groups of ten, each group
// with a title and a transform, as tactile drawings are made.
QByteArray drawing(int elements) {
  QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='1000' viewBox='0 0 1000 1000'>";
  const int perRow = int(std::ceil(std::sqrt(double(elements))));
  const double cell = double(SIDE) / perRow;
  for (int i = 0; i < elements; ++i) {
    if (i % 10 == 0) {
      if (i > 0) svg += "</g>";
      svg += "<g transform='translate(0.5 0.5)'><title>group " + QByteArray::number(i / 10) + "</title>";
    }
    const double x = (i % perRow) * cell, y = (i / perRow) * cell, s = cell * 0.8;
    const QByteArray X = QByteArray::number(x), Y = QByteArray::number(y), S = QByteArray::number(s);
    switch (i % 4) {
      case 0: svg += "<rect x='" + X + "' y='" + Y + "' width='" + S + "' height='" + S + "' fill='#4080c0'/>"; break;
      case 1:
        svg += "<circle cx='" + QByteArray::number(x + s / 2) + "' cy='" + QByteArray::number(y + s / 2) + "' r='" +
               QByteArray::number(s / 2) + "' fill='none' stroke='black' stroke-width='1'/>";
        break;
      case 2:
        svg += "<path d='M" + X + " " + QByteArray::number(y + s) + " l" + S + " 0 l-" + QByteArray::number(s / 2) +
               " -" + S + "z' fill='green'/>";
        break;
      default:
        svg += "<text x='" + X + "' y='" + QByteArray::number(y + s) + "' font-size='" + QByteArray::number(s / 2) +
               "'>T" + QByteArray::number(i) + "</text>";
    }
  }
  svg += "</g></svg>";
  return svg;
}

struct Tree {
  std::shared_ptr<BridgeContext> context;
  std::unique_ptr<RootGraphicsNode> root;
};

Tree build(const QByteArray& bytes) {
  const auto loaded = DocumentLoader::parse(bytes, QUrl::fromLocalFile(QStringLiteral("/bench/drawing.svg")));
  Tree tree;
  tree.context = std::make_shared<BridgeContext>(loaded.document, loaded.url, nullptr);
  GraphicsTreeBuilder builder(*tree.context);
  tree.root = builder.build();
  return tree;
}

QImage render(const RootGraphicsNode& root) {
  QImage image(SIDE, SIDE, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  root.paint(painter);
  return image;
}

void BM_ParseAndBuild(benchmark::State& state) {
  const QByteArray bytes = drawing(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(build(bytes));
}

void BM_Render(benchmark::State& state) {
  const Tree tree = build(drawing(int(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(render(*tree.root));
}

// The program's own walk, from the canvas node, with a pointer of 10 units.
void BM_HitTest(benchmark::State& state) {
  const Tree tree = build(drawing(int(state.range(0))));
  QRandomGenerator random(7);
  for (auto _ : state)
    benchmark::DoNotOptimize(hitsUnderPointer(
        *tree.root->canvasNode(), QPointF(random.bounded(double(SIDE)), random.bounded(double(SIDE))), 10));
}

// Rectangles styled by a sheet of RULES rules, each rectangle by one of
// them, by class or by id.
QByteArray styledDrawing(int elements, bool byClass) {
  constexpr int RULES = 20;
  const QByteArray kind = byClass ? "." : "#";
  QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='1000'><style>";
  for (int rule = 0; rule < RULES; ++rule)
    svg += kind + "s" + QByteArray::number(rule) + " { fill: #" + QByteArray::number(0x102030 + rule * 0x0a0b0c, 16) +
           "; stroke: black; stroke-width: 0.5 }\n";
  svg += "</style>";
  const int perRow = int(std::ceil(std::sqrt(double(elements))));
  const double cell = double(SIDE) / perRow;
  for (int i = 0; i < elements; ++i) {
    const QByteArray name = "s" + QByteArray::number(i % RULES);
    svg += "<rect " + (byClass ? "class='shape " + name + "'" : "id='" + name + "'") + " x='" +
           QByteArray::number((i % perRow) * cell) + "' y='" + QByteArray::number((i / perRow) * cell) +
           "' width='" + QByteArray::number(cell * 0.8) + "' height='" + QByteArray::number(cell * 0.8) + "'/>";
  }
  svg += "</svg>";
  return svg;
}

// state.range(0): whether the rules select by class.
void BM_ParseAndBuildStyled(benchmark::State& state) {
  const QByteArray bytes = styledDrawing(10000, state.range(0) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(build(bytes));
}

BENCHMARK(BM_ParseAndBuild)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitTest)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseAndBuildStyled)->ArgName("byClass")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Mean wall time of running a program several times.
double processSeconds(const QString& program, const QStringList& arguments, int runs) {
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < runs; ++i) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0) return -1;
  }
  return timer.nsecsElapsed() / 1e9 / runs;
}

void compareWithRsvg() {
  constexpr int RUNS = 5;
  const QByteArray bytes = drawing(10000);
  QTemporaryDir folder;
  const QString svg = folder.filePath("drawing.svg"), png = folder.filePath("out.png");
  QFile file(svg);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return;
  file.close();
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < RUNS; ++i) {
    const auto loaded = DocumentLoader::loadFile(svg);
    BridgeContext context(loaded.document, loaded.url, nullptr);
    GraphicsTreeBuilder builder(context);
    benchmark::DoNotOptimize(render(*builder.build()));
  }
  const double ours = timer.nsecsElapsed() / 1e9 / RUNS;
  const double tool = processSeconds(QStringLiteral(SVGRENDER_PATH), {svg, png}, RUNS);
  const double rsvg = processSeconds(QStringLiteral("rsvg-convert"), {"-o", png, svg}, RUNS);
  std::printf("\n10,000 elements, load + build + render, mean of %d:\n", RUNS);
  std::printf("  tavu_svg in process   %8.1f ms\n", ours * 1000);
  std::printf("  svgrender (process)   %8.1f ms\n", tool * 1000);
  if (rsvg < 0) {
    std::printf("  rsvg-convert          not available\n");
    return;
  }
  std::printf("  rsvg-convert          %8.1f ms\n", rsvg * 1000);
  std::printf("  ratio ours / rsvg-convert: %.2f in process, %.2f process to process\n", ours / rsvg, tool / rsvg);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  // --no-comparison leaves out the run against rsvg-convert (for profiling).
  const bool compare = !application.arguments().contains(QStringLiteral("--no-comparison"));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (compare) compareWithRsvg();
  return 0;
}
