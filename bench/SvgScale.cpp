// tavu_svg_scale [--sizes N,N,...]
// How the layer grows with the drawing: generates drawings of titled groups
// of titled rects, paths, circles, polylines and texts filled with gradients,
// and for each size runs, each in a process of its own, our parse + build,
// svgrender, the whole viewer (the main program on the offscreen platform,
// until the drawing is shown) and rsvg-convert on the same file. Prints the
// time and the peak resident memory (the process's high-water mark) above
// an empty drawing's, per element, and the growth exponents of the times
// fitted over the sizes. Times are processor time (user and system), which
// other work on a loaded machine disturbs far less than wall time.
#include "bench/ServerTiming.h"
#include "main/Main.h"
#include "canvas/KestoCanvas.h"
#include "svg/BridgeContext.h"
#include "svg/DocumentLoader.h"
#include "svg/GraphicsTreeBuilder.h"
#include "svg/Limits.h"
#include "svg/RootGraphicsNode.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace tavu::svg;

constexpr int GRADIENTS = 4;       // of each kind
constexpr int SHAPES_PER_GROUP = 5;
constexpr int ELEMENTS_PER_GROUP = 2 + 2 * SHAPES_PER_GROUP;  // g, title, each shape and its title
constexpr int FIXED_ELEMENTS = 2 + 2 * GRADIENTS * 3;           // svg, defs, gradients with two stops

QByteArray n(double value) { return QByteArray::number(value, 'f', 2); }

QByteArray gradients() {
  QByteArray defs = "<defs>";
  for (int i = 0; i < GRADIENTS; ++i) {
    const QByteArray stops = "<stop offset='0' stop-color='#" + QByteArray::number(0x204080 + i * 0x301000, 16) +
                             "'/><stop offset='1' stop-color='#f0e0a0'/>";
    defs += "<linearGradient id='l" + QByteArray::number(i) + "' x2='0' y2='1'>" + stops + "</linearGradient>";
    defs += "<radialGradient id='r" + QByteArray::number(i) + "'>" + stops + "</radialGradient>";
  }
  return defs + "</defs>";
}

QByteArray shape(int index, double x, double y, double s) {
  const QByteArray title = "<title>item " + QByteArray::number(index) + "</title>";
  const QByteArray gradient = QByteArray::number(index % GRADIENTS);
  switch (index % SHAPES_PER_GROUP) {
    case 0:
      return "<rect x='" + n(x) + "' y='" + n(y) + "' width='" + n(s) + "' height='" + n(s) + "' fill='url(#l" +
             gradient + ")'>" + title + "</rect>";
    case 1:
      return "<path d='M" + n(x) + " " + n(y + s) + " l" + n(s) + " 0 l-" + n(s / 2) + " -" + n(s) +
             "z' fill='url(#r" + gradient + ")' stroke='black' stroke-width='0.5'>" + title + "</path>";
    case 2:
      return "<circle cx='" + n(x + s / 2) + "' cy='" + n(y + s / 2) + "' r='" + n(s / 2) + "' fill='url(#r" +
             gradient + ")'>" + title + "</circle>";
    case 3:
      return "<polyline points='" + n(x) + "," + n(y) + " " + n(x + s / 3) + "," + n(y + s) + " " +
             n(x + 2 * s / 3) + "," + n(y) + " " + n(x + s) + "," + n(y + s) +
             "' fill='none' stroke='url(#l" + gradient + ")'>" + title + "</polyline>";
    default:
      return "<text x='" + n(x) + "' y='" + n(y + s) + "' font-size='" + n(s / 2) + "' fill='url(#l" + gradient +
             ")'>" + title + "T" + QByteArray::number(index) + "</text>";
  }
}

// At most `elements` elements (an empty drawing below the fixed part).
QByteArray drawing(int elements) {
  QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='1000' viewBox='0 0 1000 1000'>";
  if (elements < FIXED_ELEMENTS) return svg + "</svg>";
  svg += gradients();
  const int groups = (elements - FIXED_ELEMENTS) / ELEMENTS_PER_GROUP;
  const int shapes = groups * SHAPES_PER_GROUP;
  const int perRow = std::max(1, int(std::ceil(std::sqrt(double(shapes)))));
  const double cell = 1000.0 / perRow;
  for (int group = 0; group < groups; ++group) {
    svg += "<g transform='translate(0.25 0.25)'><title>group " + QByteArray::number(group) + "</title>";
    for (int k = 0; k < SHAPES_PER_GROUP; ++k) {
      const int i = group * SHAPES_PER_GROUP + k;
      svg += shape(i, (i % perRow) * cell, (i / perRow) * cell, cell * 0.8);
    }
    svg += "</g>";
  }
  return svg + "</svg>";
}

int elementCount(int elements) {
  if (elements < FIXED_ELEMENTS) return 1;
  return FIXED_ELEMENTS + (elements - FIXED_ELEMENTS) / ELEMENTS_PER_GROUP * ELEMENTS_PER_GROUP;
}

// The processor time the process has spent so far.
double processorMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The child: parses and builds the file, prints the fastest of three runs
// (more for small drawings) in milliseconds; its peak memory is the
// parent's to read.
int buildChild(const QString& path) {
  double best = -1;
  QElapsedTimer total;
  total.start();
  for (int run = 0; run < 3 || (run < 10 && total.elapsed() < 1000); ++run) {
    const double start = processorMilliseconds();
    const auto loaded = DocumentLoader::loadFile(path);
    if (!loaded.ok()) {
      std::fprintf(stderr, "%s\n", qPrintable(loaded.error));
      return 1;
    }
    BridgeContext context(loaded.document, loaded.url, nullptr);
    GraphicsTreeBuilder builder(context);
    const auto tree = builder.build();
    const double ms = processorMilliseconds() - start;
    best = best < 0 ? ms : std::min(best, ms);
  }
  std::printf("%.3f\n", best);
  return 0;
}

// Hears the canvas finish rendering.
class RenderingWatch : public SVGCanvasListener {
public:
  void gvtRenderingCompleted(const GVTTreeRendererEvent&) override { rendered = true; }
  bool rendered = false;
};

// The child: the main program on the file until the drawing is rendered in
// its window; prints the time that took in milliseconds, its start included.
int viewerChild(const QString& path) {
  QTemporaryDir home;
  tavu::bench_support::useFoldersOf(home);
  tavu::Main main(QStringList{path}, QString::fromUtf8(TAVU_BUILD_STAGE_DIR));
  RenderingWatch watch;
  main.getCanvas().addListener(&watch);
  const bool shown = QTest::qWaitFor([&] { return watch.rendered && main.getCanvas().getGraphicsNode(); }, 600000);
  main.getCanvas().removeListener(&watch);
  if (!shown) return 1;
  std::printf("\n%.3f\n", processorMilliseconds());
  return 0;
}

struct Run {
  double seconds = 0;  // processor time
  double peakKb = 0;   // the child's high-water mark of resident memory
  QByteArray output;
};

// Runs a program with its output to `outputPath`; none when it fails.
std::optional<Run> runProcess(const QStringList& arguments, const QString& outputPath) {
  std::vector<QByteArray> bytes;
  for (const QString& a : arguments) bytes.push_back(a.toLocal8Bit());
  std::vector<char*> argv;
  for (QByteArray& b : bytes) argv.push_back(b.data());
  argv.push_back(nullptr);
  const QByteArray output = outputPath.toLocal8Bit();
  const pid_t pid = fork();
  if (pid < 0) return std::nullopt;
  if (pid == 0) {
    const int out = open(output.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int null = open("/dev/null", O_WRONLY);
    if (out < 0 || null < 0) _exit(127);
    dup2(out, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  Run run;
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  run.seconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  run.peakKb = double(usage.ru_maxrss);
  QFile file(outputPath);
  if (file.open(QIODevice::ReadOnly)) run.output = file.readAll();
  return run;
}

struct Figures {
  double ms = 0;       // time above the empty drawing's
  double kbPerElement = 0;
};

struct Measured {
  int elements = 0;
  std::optional<Figures> build, svgrender, viewer, rsvg;
};

// Least-squares slope of log(time) over log(elements).
double exponent(const std::vector<std::pair<int, double>>& points) {
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const auto& [elements, ms] : points) {
    const double x = std::log(double(elements)), y = std::log(std::max(ms, 1e-6));
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
  }
  const double count = double(points.size());
  return (count * sxy - sx * sy) / (count * sxx - sx * sx);
}

std::optional<Figures> above(const std::optional<Run>& run, const std::optional<Run>& empty, int elements) {
  if (!run || !empty) return std::nullopt;
  return Figures{run->seconds * 1000 - empty->seconds * 1000, (run->peakKb - empty->peakKb) / elements};
}

void printExponents(const char* name, const std::vector<Measured>& rows,
                    std::optional<Figures> Measured::*figures) {
  std::vector<std::pair<int, double>> points;
  for (const Measured& row : rows)
    if (row.*figures) points.emplace_back(row.elements, (row.*figures)->ms);
  if (points.size() < 2) return;
  std::printf("  %-22s %.2f over all sizes;", name, exponent(points));
  for (size_t i = 1; i < points.size(); ++i)
    std::printf(" %d-%d: %.2f", points[i - 1].first, points[i].first, exponent({points[i - 1], points[i]}));
  std::printf("\n");
}

void printCell(const std::optional<Figures>& figures) {
  if (figures) std::printf(" %10.1f %9.2f", figures->ms, figures->kbPerElement);
  else std::printf(" %10s %9s", "failed", "-");
}

int compare(const std::vector<int>& sizes) {
  QTemporaryDir folder;
  const QString self = QApplication::applicationFilePath(), output = folder.filePath("output");
  const QString png = folder.filePath("out.png");
  auto write = [&](int elements) {
    const QString path = folder.filePath(QStringLiteral("drawing-%1.svg").arg(elements));
    QFile file(path);
    const QByteArray bytes = drawing(elements);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return QString();
    return path;
  };
  // Our build's and viewer's times are their own reports; the renderers'
  // their whole run.
  // A child's time in milliseconds is the last line it prints.
  auto child = [&](const char* mode, const QString& svg) {
    auto run = runProcess({self, QString::fromLatin1(mode), svg}, output);
    if (run) run->seconds = run->output.trimmed().split('\n').last().toDouble() / 1000;
    return run;
  };
  auto build = [&](const QString& svg) { return child("--build", svg); };
  auto svgrender = [&](const QString& svg) { return runProcess({QStringLiteral(SVGRENDER_PATH), svg, png}, output); };
  auto viewer = [&](const QString& svg) { return child("--viewer", svg); };
  auto rsvg = [&](const QString& svg) {
    return runProcess({QStringLiteral("rsvg-convert"), QStringLiteral("-o"), png, svg}, output);
  };
  const QString empty = write(0);
  const auto emptyBuild = build(empty), emptyRender = svgrender(empty), emptyViewer = viewer(empty),
             emptyRsvg = rsvg(empty);
  auto describe = [](const std::optional<Run>& run) {
    return run ? QStringLiteral("%1 ms, %2 KB").arg(run->seconds * 1000, 0, 'f', 1).arg(run->peakKb, 0, 'f', 0)
               : QStringLiteral("not available");
  };
  std::printf("Above an empty drawing's (build %s; svgrender %s; viewer %s; rsvg-convert %s):\n",
              qPrintable(describe(emptyBuild)), qPrintable(describe(emptyRender)), qPrintable(describe(emptyViewer)),
              qPrintable(describe(emptyRsvg)));
  std::printf("%9s %21s %21s %21s %21s\n", "", "parse + build", "svgrender", "viewer", "rsvg-convert");
  std::printf("%9s %10s %9s %10s %9s %10s %9s %10s %9s\n", "elements", "cpu ms", "KB/elem", "cpu ms", "KB/elem", "cpu ms",
              "KB/elem", "cpu ms", "KB/elem");
  std::vector<Measured> rows;
  for (int size : sizes) {
    const QString svg = write(size);
    Measured row;
    row.elements = elementCount(size);
    row.build = above(build(svg), emptyBuild, row.elements);
    row.svgrender = above(svgrender(svg), emptyRender, row.elements);
    row.viewer = above(viewer(svg), emptyViewer, row.elements);
    row.rsvg = above(rsvg(svg), emptyRsvg, row.elements);
    std::printf("%9d", row.elements);
    printCell(row.build);
    printCell(row.svgrender);
    printCell(row.viewer);
    printCell(row.rsvg);
    std::printf("%s\n", size > limits::MAX_ELEMENTS ? "  (over our element limit)" : "");
    std::fflush(stdout);
    rows.push_back(row);
  }
  std::printf("Growth exponents of the processor time (1 is linear):\n");
  printExponents("parse + build", rows, &Measured::build);
  printExponents("svgrender", rows, &Measured::svgrender);
  printExponents("viewer", rows, &Measured::viewer);
  printExponents("rsvg-convert", rows, &Measured::rsvg);
  return 0;
}

std::vector<int> sizesFrom(const QString& list) {
  std::vector<int> sizes;
  for (const QString& item : list.split(u',', Qt::SkipEmptyParts)) {
    bool ok = false;
    const int size = item.toInt(&ok);
    if (ok && size > 0) sizes.push_back(size);
  }
  return sizes;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const QStringList arguments = application.arguments();
  if (arguments.size() == 3 && arguments[1] == u"--build") return buildChild(arguments[2]);
  if (arguments.size() == 3 && arguments[1] == u"--viewer") return viewerChild(arguments[2]);
  std::vector<int> sizes = {1000, 10000, 30000, 100000, 300000, 1000000};
  if (arguments.size() == 3 && arguments[1] == u"--sizes") sizes = sizesFrom(arguments[2]);
  else if (arguments.size() != 1) {
    std::fprintf(stderr, "usage: tavu_svg_scale [--sizes N,N,...]\n");
    return 2;
  }
  return compare(sizes);
}
