// From a real X11 click on a titled shape to the first synthesized sample
// of its spoken title: the speech server of the stage folder writing WAV
// files and the viewer on the town map, on the display of $DISPLAY, clicked
// with xdotool again and again.
//
// Method. All times are on the monotonic clock (CLOCK_MONOTONIC, which the
// speech server's timing.log uses too):
//   click   just before "click 1" is written to a running `xdotool -`
//   seen    when an X client of this tool receives the click as a raw
//           XInput 2 event: the X server has delivered it, to the viewer
//           as well
//   handed  the server hands the title to espeak-ng (timing.log)
//   sample  espeak-ng gives the server the utterance's first samples
//           (timing.log)
// and the distribution over the clicks of click→sample, the whole, and of
// its parts click→seen (xdotool and the X server), seen→handed (the viewer,
// the speech library and the message to the server) and handed→sample
// (espeak-ng), and from the X server's own time stamp of the click (whole
// milliseconds of its monotonic clock, so up to 1 ms early) to the sample.
// Clicks are far enough apart never to make a double click.
//
// With --xdotool-per-click every click is a new `xdotool click 1` process,
// as a test clicks, and click is taken before it starts: the process's
// start-up then counts too.
//
// Run: xvfb-run -a dbus-run-session -- build/bench/tavu_click_latency
//        [--clicks N] [--xdotool-per-click]
#include <poll.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "bench/ServerTiming.h"
#include "tests/main/X11Display.h"
#include "tests/support/SpeechServerProcess.h"

// Last: Xlib's macros clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace {

using namespace tavu;
using namespace tavu::bench_support;
using namespace std::chrono_literals;

// The school's fill on the town map: a shape of the group titled School.
constexpr QRgb SCHOOL = qRgb(0xff, 0xd2, 0x7f);
const QString SCHOOL_TITLE = QStringLiteral("School");
// Longer than a double click's interval.
constexpr int PAUSE_BETWEEN_CLICKS_MS = 700;

// Raw button presses of the whole display, as any X client may receive them.
class RawPresses {
 public:
  RawPresses() : display_(XOpenDisplay(nullptr)) {
    int event, error;
    if (!display_ || !XQueryExtension(display_, "XInputExtension", &opcode_, &event, &error)) return;
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawButtonPress);
    XIEventMask mask{XIAllMasterDevices, sizeof(bits), bits};
    XISelectEvents(display_, DefaultRootWindow(display_), &mask, 1);
    XSync(display_, False);
    usable_ = true;
  }
  ~RawPresses() {
    if (display_) XCloseDisplay(display_);
  }
  bool usable() const { return usable_; }
  struct Press {
    long long received;
    // The X server's time stamp: milliseconds of its monotonic clock.
    uint32_t serverTime;
  };
  // When the next press came, waiting for it at most timeoutMs; none
  // without one.
  std::optional<Press> next(int timeoutMs) {
    const long long deadline = nowNanoseconds() + timeoutMs * 1000000LL;
    while (nowNanoseconds() < deadline) {
      while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        const long long now = nowNanoseconds();
        if (event.xcookie.type != GenericEvent || event.xcookie.extension != opcode_) continue;
        if (!XGetEventData(display_, &event.xcookie)) continue;
        const bool press = event.xcookie.evtype == XI_RawButtonPress;
        const uint32_t time = press ? static_cast<uint32_t>(static_cast<XIRawEvent*>(event.xcookie.data)->time) : 0;
        XFreeEventData(display_, &event.xcookie);
        if (press) return Press{now, time};
      }
      pollfd connection{ConnectionNumber(display_), POLLIN, 0};
      poll(&connection, 1, 1);
    }
    return std::nullopt;
  }

 private:
  Display* display_;
  int opcode_ = 0;
  bool usable_ = false;
};

struct Click {
  long long click, seen, handed, sample;
  uint32_t serverTime;
};

// From the X server's time stamp of the click to the sample, both on the
// monotonic clock; the stamp is whole milliseconds, cut down.
long long serverTimeToSample(const Click& click) {
  const auto sampleMs = static_cast<uint32_t>(click.sample / 1000000);
  const long long sampleRest = click.sample % 1000000;
  return static_cast<long long>(static_cast<uint32_t>(sampleMs - click.serverTime)) * 1000000 + sampleRest;
}

void printDistribution(const char* name, std::vector<long long> nanoseconds) {
  std::sort(nanoseconds.begin(), nanoseconds.end());
  const auto at = [&](double share) {
    return static_cast<double>(nanoseconds[static_cast<size_t>(share * double(nanoseconds.size() - 1))]) / 1e6;
  };
  std::printf("%-16s median %6.2f ms   min %6.2f   p10 %6.2f   p90 %6.2f   max %6.2f\n", name, at(0.5), at(0), at(0.1),
              at(0.9), at(1));
}

void report(const std::vector<Click>& clicks) {
  std::vector<long long> whole, toSeen, toHanded, toSample, fromServerTime;
  for (const Click& c : clicks) {
    fromServerTime.push_back(serverTimeToSample(c));
    whole.push_back(c.sample - c.click);
    toSeen.push_back(c.seen - c.click);
    toHanded.push_back(c.handed - c.seen);
    toSample.push_back(c.sample - c.handed);
  }
  std::printf("%zu clicks\n", clicks.size());
  printDistribution("click->sample", whole);
  printDistribution("  click->seen", toSeen);
  printDistribution("  seen->handed", toHanded);
  printDistribution("  handed->sample", toSample);
  printDistribution("X time->sample", fromServerTime);
}

// The viewer of the stage folder on the sample, started as its launcher
// starts it.
std::unique_ptr<QProcess> startViewer(const QString& stage, const QString& sample) {
  auto viewer = std::make_unique<QProcess>();
  viewer->setWorkingDirectory(stage + "/lib");
  viewer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  viewer->setStandardOutputFile(QProcess::nullDevice());
  viewer->start(stage + "/lib/TavuViewerMain", {sample});
  return viewer;
}

std::optional<QPoint> schoolOnScreen() {
  test::X11Display display;
  if (!display.connected()) return std::nullopt;
  const QRect school = test::areaOfColour(display.screenshot(), SCHOOL);
  if (school.width() < 10 || school.height() < 10) return std::nullopt;
  return school.center();
}

// The text of the utterance of a timing line.
QByteArray spokenText(const QString& wavFolder, const QByteArray& line) {
  QFile file(wavFolder + "/" + QString::fromUtf8(line.split(' ').first()) + ".txt");
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One click on the school and its title's timing line; with no xdotool
// running, through a new one.
std::optional<Click> clickOnce(FILE* xdotool, RawPresses& presses, const QString& wavFolder) {
  const qsizetype before = timingLines(wavFolder).size();
  Click click{};
  click.click = nowNanoseconds();
  if (xdotool) {
    std::fputs("click 1\n", xdotool);
    std::fflush(xdotool);
  } else if (!QProcess::startDetached(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")})) {
    return std::nullopt;
  }
  const auto seen = presses.next(5000);
  if (!seen) return std::nullopt;
  click.seen = seen->received;
  click.serverTime = seen->serverTime;
  QList<QByteArray> lines;
  const long long deadline = nowNanoseconds() + 10'000'000'000LL;
  while ((lines = timingLines(wavFolder)).size() <= before) {
    if (nowNanoseconds() > deadline) return std::nullopt;
    QThread::usleep(500);
  }
  if (spokenText(wavFolder, lines.back()) != SCHOOL_TITLE.toUtf8()) {
    std::fprintf(stderr, "heard: %s\n", spokenText(wavFolder, lines.back()).constData());
    return std::nullopt;
  }
  click.handed = field(lines.back(), "handed");
  click.sample = field(lines.back(), "first-sample");
  return click;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  const qsizetype countAt = arguments.indexOf(QStringLiteral("--clicks"));
  const int count = countAt > 0 ? std::max(1, arguments.value(countAt + 1).toInt()) : 50;
  const bool xdotoolPerClick = arguments.contains(QStringLiteral("--xdotool-per-click"));
  if (qEnvironmentVariableIsEmpty("DISPLAY")) {
    std::fprintf(stderr, "needs a display: xvfb-run -a dbus-run-session -- %s\n", argv[0]);
    return 2;
  }
  QTemporaryDir home, wavFolder;
  useFoldersOf(home);
  // The viewer goes on the display.
  unsetenv("QT_QPA_PLATFORM");
  const QString stage = QString::fromUtf8(TAVU_BUILD_STAGE_DIR);
  qputenv("TAVU_STAGE_DIR", stage.toUtf8());

  const auto server = startServer(wavFolder.path());
  if (!server) return 1;
  const auto viewer = startViewer(stage, stage + "/samples/map.svg");
  if (!test::waitForUtterance(wavFolder.path(), QStringLiteral("Document loaded. Title: Town map"), 60s)) {
    std::fprintf(stderr, "the viewer did not load the map\n");
    return 1;
  }
  const std::optional<QPoint> school = schoolOnScreen();
  if (!school) {
    std::fprintf(stderr, "the school is not on the screen\n");
    return 1;
  }
  RawPresses presses;
  if (!presses.usable()) {
    std::fprintf(stderr, "no XInput 2 on the display\n");
    return 1;
  }
  // One xdotool for all the clicks, reading its commands as they come.
  FILE* xdotool = popen("xdotool -", "w");
  if (!xdotool) {
    std::fprintf(stderr, "xdotool did not start\n");
    return 1;
  }
  std::fprintf(xdotool, "mousemove %d %d\n", school->x(), school->y());
  std::fflush(xdotool);
  QThread::msleep(PAUSE_BETWEEN_CLICKS_MS);

  std::vector<Click> clicks;
  for (int i = 0; i < count; ++i) {
    const std::optional<Click> click = clickOnce(xdotoolPerClick ? nullptr : xdotool, presses, wavFolder.path());
    if (!click) {
      std::fprintf(stderr, "click %d was not heard\n", i + 1);
      break;
    }
    clicks.push_back(*click);
    QThread::msleep(PAUSE_BETWEEN_CLICKS_MS);
  }
  pclose(xdotool);
  viewer->kill();
  viewer->waitForFinished();
  if (clicks.size() < static_cast<size_t>(count)) return 1;
  report(clicks);
  return 0;
}
