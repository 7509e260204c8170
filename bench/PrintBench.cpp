// How long one printed page of a 10,000-element drawing takes: the whole
// print job into a PDF file on the real QPrinter path, with text as letters
// and as patterns. Target: under 2 s a page.
#include <QFile>
#include <QGuiApplication>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "braille/QZFont.h"
#include "braille/ZltBraille.h"
#include "params/Preferences.h"
#include "print/APrint.h"
#include "print/KestoTextPainter.h"
#include "print/PrintDialog.h"
#include "svg/BridgeContext.h"
#include "svg/DocumentLoader.h"
#include "svg/GraphicsTreeBuilder.h"
#include "svg/RootGraphicsNode.h"
#include "svg/UserAgent.h"
#include "util/StandardStreams.h"

namespace {

using namespace tavu;

// The print job's trace lines would drown the figures.
class Silent : public PrintStream {
 public:
  void write(QByteArrayView) override {}
};

// The user who always prints to the same file.
class ToFile : public PrintDialog {
 public:
  explicit ToFile(QString path) : path_(std::move(path)) {}
  bool show(QPrinter& printer) override {
    printer.setOutputFileName(path_);
    return true;
  }

 private:
  QString path_;
};

// A tactile map of 2000 by 1550 units: blocks of a street grid, each a
// titled group of a building outline, a street line, a stop marker, a
// crossing and a name.
QByteArray tactileMap(int elements) {
  QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='2000' height='1550' viewBox='0 0 2000 1550'>";
  const int blocks = (elements + 4) / 5;
  const int across = int(std::ceil(std::sqrt(blocks * 2000.0 / 1550)));
  const double size = 2000.0 / across;
  auto n = [](double v) { return QByteArray::number(v, 'f', 2); };
  for (int b = 0; b < blocks; ++b) {
    const double x = (b % across) * size, y = (b / across) * size, s = size * 0.8;
    svg += "<g><title>block " + QByteArray::number(b) + "</title>";
    svg += "<polygon points='" + n(x) + "," + n(y) + " " + n(x + s) + "," + n(y) + " " + n(x + s) + "," + n(y + s * 0.6) +
           " " + n(x) + "," + n(y + s) + "' fill='#c0c0c0' stroke='black' stroke-width='1'/>";
    svg += "<polyline points='" + n(x) + "," + n(y + s * 1.1) + " " + n(x + size) + "," + n(y + s * 1.1) +
           "' fill='none' stroke='black' stroke-width='2' stroke-dasharray='4 2'/>";
    svg += "<circle cx='" + n(x + s * 0.3) + "' cy='" + n(y + s * 0.3) + "' r='" + n(s * 0.1) + "' fill='black'/>";
    svg += "<line x1='" + n(x + s) + "' y1='" + n(y + s) + "' x2='" + n(x + size) + "' y2='" + n(y + size) +
           "' stroke='black'/>";
    svg += "<text x='" + n(x) + "' y='" + n(y + s * 0.9) + "' font-size='" + n(s * 0.25) + "'>B" +
           QByteArray::number(b) + "</text></g>";
  }
  return svg + "</svg>";
}

struct Drawing {
  std::shared_ptr<svg::BridgeContext> context;
  std::shared_ptr<const svg::RootGraphicsNode> root;
};

Drawing build(const QByteArray& bytes) {
  const auto loaded = svg::DocumentLoader::parse(bytes, QUrl::fromLocalFile(QStringLiteral("/bench/map.svg")));
  Drawing drawing;
  drawing.context =
      std::make_shared<svg::BridgeContext>(loaded.document, loaded.url, std::make_shared<svg::UserAgent>());
  drawing.context->setTextPainter(std::make_shared<KestoTextPainter>());
  svg::GraphicsTreeBuilder builder(*drawing.context);
  drawing.root = builder.build();
  return drawing;
}

// Argument: text printed as patterns (1) or as letters (0).
void BM_PrintPageToPdf(benchmark::State& state) {
  QTemporaryDir folder;
  const Drawing drawing = build(tactileMap(10000));
  Preferences::PrinterTextAsPattern.setValue(state.range(0) != 0);
  APrint printer(std::make_shared<ToFile>(folder.filePath("page.pdf")));
  printer.setData(drawing.root, QRectF(0, 0, 2000, 1550), QRectF(0.75, 0.5, 10, 7.75), {1, 8, 13}, 20, 17,
                  "map.svg", true);
  for (auto _ : state) printer.print();
  state.counters["PDF bytes"] = double(QFile(folder.filePath("page.pdf")).size());
}

BENCHMARK(BM_PrintPageToPdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(5);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  const QString stage = QStringLiteral(TAVU_BUILD_STAGE_DIR);
  std::string error;
  if (!zltBraille().load((stage + "/lib/libzlt_braille.so").toStdString(), &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  Preferences::setCurrentQZFont(QZFont::getFont(stage + "/lib/qzfonts/Qz6brus.qz"));
  // Standard output, std::cout included, carries the silenced trace lines;
  // the figures go to standard error.
  Silent silent;
  redirectStandardStreams(&silent, nullptr);
  benchmark::ConsoleReporter reporter;
  reporter.SetOutputStream(&std::cerr);
  reporter.SetErrorStream(&std::cerr);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  redirectStandardStreams(nullptr, nullptr);
  benchmark::Shutdown();
  return 0;
}
