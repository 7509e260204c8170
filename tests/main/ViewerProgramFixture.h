#pragma once

// The viewer of the stage folder, run by its launcher on the display with
// the real speech server, as the end-to-end tests drive it.
#include <gtest/gtest.h>

#include <signal.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include <unistd.h>

#include "native/launcher/MainFrameFinder.h"
#include "tests/main/X11Display.h"
#include "tests/support/SpeechServerProcess.h"
#include "tests/support/TestFiles.h"

namespace tavu::test {

using namespace std::chrono_literals;

// A generous bound for a step on a loaded machine.
constexpr int STEP_MS = 30000;

template <typename Condition>
bool waitUntil(Condition condition) {
  return QTest::qWaitFor(condition, STEP_MS);
}

// A file of the programs' state folder.
inline QString stateFile(const QString& name) { return qEnvironmentVariable("XDG_STATE_HOME") + "/tavu/" + name; }

// The process of that name that parent started, or none.
inline std::optional<int> childNamed(qint64 parent, const QString& name) {
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool isNumber = false;
    const int pid = entry.toInt(&isNumber);
    if (!isNumber) continue;
    // "pid (comm) state ppid ...": the name may hold blanks, so split after it.
    const QString stat = QString::fromUtf8(readAll("/proc/" + entry + "/stat"));
    const qsizetype close = stat.lastIndexOf(u')');
    const QString comm = stat.mid(stat.indexOf(u'(') + 1, close - stat.indexOf(u'(') - 1);
    if (comm == name && stat.mid(close + 2).split(u' ').value(1).toLongLong() == parent) return pid;
  }
  return std::nullopt;
}

class ViewerProgram : public testing::Test {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
      GTEST_SKIP() << "needs a display and a session bus (xvfb-run -a dbus-run-session)";
    SpeechServerProcess::closeAllServers();
    QFile::remove(settingsFile);
  }
  void TearDown() override {
    if (launcher.state() != QProcess::NotRunning) {
      launcher.kill();
      launcher.waitForFinished();
    }
    if (mainProgram) ::kill(*mainProgram, SIGKILL);
    SpeechServerProcess::closeAllServers();
  }

  // The launcher (of the stage folder unless given) on the file, with the
  // speech server's utterances going to WAV files, Qt on the display and the
  // further environment settings.
  void startLauncher(const QString& file, const QString& launcherPath = stageFolder() + "/TavuViewer",
                     const QProcessEnvironment& extra = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("ZLT_SPEECH_WAV_DIR"), wavFolder.path());
    environment.insert(extra);
    launcher.setProcessEnvironment(environment);
    launcher.setProcessChannelMode(QProcess::ForwardedChannels);
    launcher.start(launcherPath, {file});
    ASSERT_TRUE(launcher.waitForStarted());
  }
  // The keys typed, then texts heard after them in this order, each
  // beginning as given.
  void pressAndHear(const QStringList& keys, const QStringList& heard) {
    const qsizetype before = spokenTexts().size();
    ASSERT_EQ(QProcess::execute("xdotool", QStringList{"key", "--delay", "100"} + keys), 0);
    EXPECT_TRUE(waitUntil([&] {
      const QStringList now = spokenTexts().mid(before);
      qsizetype at = 0;
      for (const QString& text : heard) {
        while (at < now.size() && !now.at(at).startsWith(text)) ++at;
        if (at++ >= now.size()) return false;
      }
      return true;
    })) << keys.join(' ').toStdString() << " gave: " << spokenTexts().mid(before).join(" | ").toStdString();
  }
  // The viewer on the sample map, its frame focused once the map is heard.
  xcb_window_t startOnMap(const QString& launcherPath = stageFolder() + "/TavuViewer",
                          const QProcessEnvironment& extra = {}) {
    startLauncher(sourceFolder() + "/data/samples/map.svg", launcherPath, extra);
    EXPECT_TRUE(waitUntil(
        [&] { return (mainProgram = childNamed(launcher.processId(), "TavuViewerMain")).has_value(); }));
    if (!mainProgram) return 0;
    const xcb_window_t frame = frameOf(*mainProgram);
    EXPECT_TRUE(waitForUtterance(wavFolder.path(), "Document loaded. Title: Town map", 30s));
    focus(frame);
    return frame;
  }
  static xcb_window_t frameOf(int program) {
    launcher::MainFrameFinder finder;
    if (!waitUntil([&] { return finder.hasViewableWindowOf(program); })) return 0;
    return finder.viewableWindowsOf(program).front();
  }
  // Without a window manager a closed dialog leaves the focus nowhere.
  static void focus(xcb_window_t window) {
    ASSERT_EQ(QProcess::execute("xdotool", {"windowfocus", "--sync", QString::number(window)}), 0);
  }
  static void focusWindowNamed(const QString& title) {
    QProcess search;
    search.start("xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$"});
    ASSERT_TRUE(search.waitForFinished(STEP_MS));
    const QList<QByteArray> found = search.readAllStandardOutput().trimmed().split('\n');
    ASSERT_EQ(found.size(), 1);
    focus(found.front().toUInt());
  }
  // Alt+F4 on the frame, then the launcher's end.
  void exitByKeys(xcb_window_t frame) {
    focus(frame);
    ASSERT_EQ(QProcess::execute("xdotool", {"key", "alt+F4"}), 0);
    ASSERT_TRUE(launcher.waitForFinished(STEP_MS));
    EXPECT_EQ(launcher.exitCode(), 0);
    mainProgram.reset();
  }
  // Starts the viewer on the file and waits until it has said that it is
  // loaded and its frame has the focus; the frame.
  xcb_window_t startFocused(const QString& file, const QString& loaded) {
    startLauncher(file);
    [&] { ASSERT_TRUE(waitUntil([&] { return (mainProgram = childNamed(launcher.processId(), "TavuViewerMain")).has_value(); })); }();
    launcher::MainFrameFinder finder;
    if (!mainProgram || !waitUntil([&] { return finder.hasViewableWindowOf(*mainProgram); })) return 0;
    const xcb_window_t frame = finder.viewableWindowsOf(*mainProgram).front();
    if (!waitForUtterance(wavFolder.path(), loaded, 30s)) return 0;
    if (QProcess::execute("xdotool", {"windowfocus", "--sync", QString::number(frame)}) != 0) return 0;
    return frame;
  }
  // As startFocused, printing to the queue, with no barcode library yet.
  xcb_window_t startPrintingTo(const QString& queue, const QString& file, const QString& loaded) {
    QFile::remove(QDir::homePath() + "/TAVU/default.tavu");
    qputenv("LPDEST", queue.toUtf8());
    const xcb_window_t frame = startFocused(file, loaded);
    qunsetenv("LPDEST");
    return frame;
  }
  // True once the texts are heard in that order after the first before
  // utterances; otherwise says what was heard.
  testing::AssertionResult heardAfter(qsizetype before, const QStringList& heard) const {
    const bool all = waitUntil([&] {
      const QStringList now = spokenTexts().mid(before);
      qsizetype at = -1;
      for (const QString& text : heard)
        if ((at = now.indexOf(text, at + 1)) < 0) return false;
      return true;
    });
    if (all) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "awaited: " << heard.join(" | ").toStdString()
                                       << "\nheard: " << spokenTexts().mid(before).join(" | ").toStdString();
  }
  // Keys, or a click when the point is given, then the texts heard in order.
  testing::AssertionResult keysGive(const QStringList& keys, const QStringList& heard) const {
    const qsizetype before = spokenTexts().size();
    if (QProcess::execute("xdotool", QStringList{"key", "--delay", "100"} + keys) != 0)
      return testing::AssertionFailure() << "xdotool key " << keys.join(' ').toStdString();
    return heardAfter(before, heard);
  }
  testing::AssertionResult clickGives(const QPoint& at, const QStringList& heard) const {
    const qsizetype before = spokenTexts().size();
    if (QProcess::execute("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"}) != 0)
      return testing::AssertionFailure() << "xdotool click";
    return heardAfter(before, heard);
  }
  QStringList spokenTexts() const {
    QStringList texts;
    for (const Utterance& utterance : utterancesIn(wavFolder.path()))
      if (!utterance.text.isEmpty()) texts.append(utterance.text);
    return texts;
  }

  const QString settingsFile = QDir::homePath() + "/TAVU/TAVU_settings.txt";
  QTemporaryDir wavFolder;
  QProcess launcher;
  std::optional<int> mainProgram;
};

// A CUPS queue of this test's own, writing PDF files with cups-pdf into a
// folder of its own; the scheduler is started when it is not running.
class PdfQueue {
 public:
  PdfQueue() : name(QStringLiteral("tavu_test_%1").arg(QCoreApplication::applicationPid())) {}
  ~PdfQueue() {
    if (!added) return;
    QProcess::execute("lpadmin", {"-x", name});
    QFile::remove(configuration());
    QDir(output).removeRecursively();
  }
  // Root may add queues that cups-pdf serves.
  static bool usable() {
    return geteuid() == 0 && !QStandardPaths::findExecutable("lpadmin").isEmpty() &&
           QFile::exists("/usr/lib/cups/backend/cups-pdf");
  }
  bool add() {
    if (!schedulerRunning()) {
      QProcess::startDetached("cupsd", {});
      if (!waitUntil(schedulerRunning)) return false;
    }
    output = "/var/spool/tavu-test/" + name;
    if (!QDir().mkpath(output)) return false;
    writeFile(configuration(), ("Out " + output + "\nLabel 0\n").toUtf8());
    added = QProcess::execute("lpadmin", {"-p", name, "-v", "cups-pdf:/" + name, "-E", "-m",
                                          "lsb/usr/cups-pdf/CUPS-PDF_opt.ppd"}) == 0;
    return added;
  }
  // The one file the queue wrote, once it is whole.
  std::optional<QString> printedFile() const {
    std::optional<QString> file;
    waitUntil([&] {
      const QStringList files = QDir(output).entryList({"*.pdf"}, QDir::Files);
      if (files.size() != 1 || QProcess::execute("pdfinfo", {QDir(output).filePath(files.front())}) != 0) return false;
      file = QDir(output).filePath(files.front());
      return true;
    });
    return file;
  }

  const QString name;

 private:
  // lpstat answers 0 either way.
  static bool schedulerRunning() {
    QProcess lpstat;
    lpstat.start("lpstat", {"-r"});
    return lpstat.waitForFinished(STEP_MS) && lpstat.readAllStandardOutput().startsWith("scheduler is running");
  }
  QString configuration() const { return "/etc/cups/cups-pdf-" + name + ".conf"; }
  QString output;
  bool added = false;
};

}  // namespace tavu::test
