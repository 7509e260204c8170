/*
 * Runs the viewer as a separate program, sends it real key presses through xdotool and learns what
 * it said from the utterances in a folder of WAV files. A test starts the launcher first, then
 * waits for the frame, which records the main program's process id and gives the window the focus;
 * only then do keys arrive. Each key step counts the utterances beforehand and looks only at later
 * ones. Clean-up ends the launcher and the main program separately, using the recorded id.
 */
#include "tests/main/ViewerProgramFixture.h"

#include <signal.h>

#include <QFile>

#include "native/launcher/MainFrameFinder.h"
#include "tests/main/X11Display.h"
#include "tests/support/SpeechServerProcess.h"

namespace tavu::test {

// XDG_STATE_HOME must be set; otherwise the path would start at /tavu in the root folder.
QString stateFile(const QString& name) { return qEnvironmentVariable("XDG_STATE_HOME") + "/tavu/" + name; }

std::optional<int> childNamed(qint64 parent, const QString& name) {
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool isNumber = false;
    const int pid = entry.toInt(&isNumber);
    // Only the numeric entries of /proc are processes.
    if (!isNumber) continue;
    // "pid (comm) state ppid ...": the name may hold blanks, so split after it.
    const QString stat = QString::fromUtf8(readAll("/proc/" + entry + "/stat"));
    // The last bracket is taken because the name may contain brackets too. For "42 (a b) S 7 1"
    // the name is "a b" and the rest splits into "S", "7", "1", so value(1) is the parent, 7.
    // Linux cuts this name to 15 characters, so a longer one would never match.
    const qsizetype close = stat.lastIndexOf(u')');
    const QString comm = stat.mid(stat.indexOf(u'(') + 1, close - stat.indexOf(u'(') - 1);
    if (comm == name && stat.mid(close + 2).split(u' ').value(1).toLongLong() == parent) return pid;
  }
  return std::nullopt;
}

void ViewerProgram::SetUp() {
  if (qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
    GTEST_SKIP() << "needs a display and a session bus (xvfb-run -a dbus-run-session)";
  // A server left running would not have this test's WAV folder in its environment.
  SpeechServerProcess::closeAllServers();
  QFile::remove(settingsFile);
}

void ViewerProgram::TearDown() {
  // Also runs after a skipped SetUp() or a normal exit, so each process is ended only if it is
  // there. Killing the launcher does not end the main program, which is therefore killed by its
  // own id.
  if (launcher.state() != QProcess::NotRunning) {
    launcher.kill();
    launcher.waitForFinished();
  }
  if (mainProgram) ::kill(*mainProgram, SIGKILL);
  SpeechServerProcess::closeAllServers();
}

void ViewerProgram::startLauncher(const QString& file, const QString& launcherPath, const QProcessEnvironment& extra) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The tests may themselves run on another Qt platform; the viewer must not inherit that, as it
  // needs a real window.
  environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
  environment.insert(QStringLiteral("ZLT_SPEECH_WAV_DIR"), wavFolder.path());
  // Inserted last, so the caller's settings win over those above.
  environment.insert(extra);
  launcher.setProcessEnvironment(environment);
  launcher.setProcessChannelMode(QProcess::ForwardedChannels);
  launcher.start(launcherPath, {file});
  ASSERT_TRUE(launcher.waitForStarted());
}

std::optional<xcb_window_t> ViewerProgram::waitForFrame() {
  // The launcher starts the main program some time after its own start, so its children are
  // polled; the id is kept for TearDown().
  if (!waitUntil([&] { return (mainProgram = childNamed(launcher.processId(), "TavuViewerMain")).has_value(); }))
    return std::nullopt;
  launcher::MainFrameFinder finder;
  X11Display display;
  std::optional<xcb_window_t> frame;
  waitUntil([&] {
    for (const xcb_window_t window : finder.viewableWindowsOf(*mainProgram))
      if (display.windowClassOf(window) == launcher::MainFrameFinder::MAIN_FRAME_CLASS) frame = window;
    return frame.has_value();
  });
  if (frame) QProcess::execute("xdotool", {"windowfocus", "--sync", QString::number(*frame)});
  return frame;
}

QStringList ViewerProgram::spokenTexts() const {
  QStringList texts;
  for (const Utterance& utterance : utterancesIn(wavFolder.path()))
    if (!utterance.text.isEmpty()) texts.append(utterance.text);
  return texts;
}

void ViewerProgram::pressAndHear(const QStringList& keys, const QStringList& heard) {
  const qsizetype before = spokenTexts().size();
  ASSERT_EQ(QProcess::execute("xdotool", QStringList{"key", "--delay", "100"} + keys), 0);
  EXPECT_TRUE(waitUntil([&] {
    const QStringList now = spokenTexts().mid(before);
    // Each search begins one past the last match, so the order counts and a text listed twice must
    // be heard twice, while others may come between. Awaiting "a", "c" in "a", "b", "c" gives 0,
    // then 2. An empty list succeeds at once.
    qsizetype at = -1;
    for (const QString& text : heard)
      if ((at = now.indexOf(text, at + 1)) < 0) return false;
    return true;
  })) << keys.join(' ').toStdString() << " gave: " << spokenTexts().mid(before).join(" | ").toStdString();
}

}  // namespace tavu::test
