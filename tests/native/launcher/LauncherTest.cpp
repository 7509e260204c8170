// The launcher program run in a stage folder of its own, with a fake main
// program and a fake speech server in its lib folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QSize>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <vector>

#include "native/launcher/MainFrameFinder.h"
#include "native/launcher/Processes.h"
#include "platform/LogFile.h"
#include "tests/support/TestFiles.h"

namespace tavu::launcher {
namespace {

// A generous bound for a program to come up on a loaded machine.
constexpr int STARTUP_MS = 20000;

bool waitUntil(const std::function<bool()>& condition, int timeoutMs = STARTUP_MS) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > timeoutMs) return false;
    QThread::msleep(50);
  }
  return true;
}

constexpr xcb_keysym_t KEY_RETURN = 0xff0d, KEY_KP_ENTER = 0xff8d, KEY_ESCAPE = 0xff1b;

// The test's own connection to the display, for what the launcher's window
// lookup does not tell.
class Display {
 public:
  Display() : connection_(xcb_connect(nullptr, nullptr)) {}
  ~Display() { xcb_disconnect(connection_); }
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  QString titleOf(xcb_window_t window) const {
    auto* reply = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256), nullptr);
    QString title;
    if (reply)
      title = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)),
                                xcb_get_property_value_length(reply));
    std::free(reply);
    return title;
  }

  // Top-level windows lie on the root: there is no window manager.
  QRect geometryOf(xcb_window_t window) const {
    auto* reply = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
    const QRect geometry = reply ? QRect(reply->x, reply->y, reply->width, reply->height) : QRect();
    std::free(reply);
    return geometry;
  }

  QSize size() const {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    return QSize(screen->width_in_pixels, screen->height_in_pixels);
  }

  // Presses and releases each key in the window itself. Unlike a key typed
  // on the shared display's keyboard, it reaches no other test's window.
  void sendKeys(xcb_window_t window, std::initializer_list<xcb_keysym_t> keys) const {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    for (const xcb_keysym_t key : keys) {
      for (const uint8_t type : {XCB_KEY_PRESS, XCB_KEY_RELEASE}) {
        xcb_key_press_event_t event{};
        event.response_type = type;
        event.detail = keycodeOf(key);
        EXPECT_NE(event.detail, 0) << "no key for keysym " << key;
        event.root = root;
        event.event = window;
        event.same_screen = 1;
        xcb_send_event(connection_, 0, window,
                       type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                       reinterpret_cast<const char*>(&event));
      }
    }
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  }

 private:
  xcb_keycode_t keycodeOf(xcb_keysym_t keysym) const {
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto* mapping = xcb_get_keyboard_mapping_reply(
        connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, static_cast<uint8_t>(count)),
        nullptr);
    xcb_keycode_t keycode = 0;
    if (mapping) {
      const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
      for (int i = 0; i < xcb_get_keyboard_mapping_keysyms_length(mapping) && !keycode; ++i)
        if (keysyms[i] == keysym)
          keycode = static_cast<xcb_keycode_t>(setup->min_keycode + i / mapping->keysyms_per_keycode);
    }
    std::free(mapping);
    return keycode;
  }

  xcb_connection_t* connection_;
};

class LauncherTest : public testing::Test {
 protected:
  LauncherTest() {
    // Each test reads the log of its own launcher alone.
    QFile::remove(QString::fromStdString(platform::logFilePath(LOG_FILE)));
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("TAVU_FAKE_RECORD", recordPath());
    environment.insert("TAVU_FAKE_SERVER_RECORD", serverRecordPath());
  }
  ~LauncherTest() override {
    for (const qint64 pid : {recordedPid(), foreign.processId(), lateServer ? serverPid() : 0})
      if (pid > 0) kill(static_cast<pid_t>(pid), SIGKILL);
    launcher.kill();
    launcher.waitForFinished();
    foreign.waitForFinished();
  }

  // The launcher at the top of a folder with a blank in its name, the fakes
  // in its lib folder.
  void layOut(bool withServer, bool withMainProgram) {
    QDir().mkpath(lib());
    copyProgram(TAVU_LAUNCHER_PROGRAM, stage() + "/TavuViewer");
    if (withMainProgram) copyProgram(TAVU_FAKE_MAIN_PROGRAM, lib() + "/TavuViewerMain");
    if (withServer)
      test::writeScript(lib() + "/zlt_speech_srv",
                        "echo \"started with $# arguments\" >> \"$TAVU_FAKE_SERVER_RECORD\"");
  }
  void start(const QStringList& arguments = {}) { startWith(environment, arguments); }
  void startWith(const QProcessEnvironment& launcherEnvironment, const QStringList& arguments = {}) {
    QFile::remove(recordPath());
    launcher.setProcessEnvironment(launcherEnvironment);
    launcher.start(stage() + "/TavuViewer", arguments);
    ASSERT_TRUE(launcher.waitForStarted());
  }
  // Waits for the launcher to end by itself and checks its exit status.
  void expectEndsWithZero(int timeoutMs = STARTUP_MS) {
    ASSERT_TRUE(launcher.waitForFinished(timeoutMs)) << "the launcher did not end";
    EXPECT_EQ(launcher.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(launcher.exitCode(), 0);
  }
  // The fake main program's record: its pid, working folder and arguments.
  QStringList record() const {
    QStringList fields = QString::fromUtf8(test::readAll(recordPath())).split(u'\0');
    if (!fields.isEmpty()) fields.removeLast();  // after the last terminator
    return fields;
  }
  qint64 recordedPid() const { return record().value(0).toLongLong(); }
  // The speech server's, as the launcher logged it.
  static qint64 serverPid() { return log().section("process started(", 1).section(u')', 0, 0).toLongLong(nullptr, 16); }
  // The fake speech server whose window appears after delayMs; the main
  // program copies the server's record when it starts.
  void layOutWithLateServer(int delayMs) {
    layOut(false, true);
    copyProgram(TAVU_FAKE_SPEECH_SERVER, lib() + "/zlt_speech_srv");
    lateServer = true;
    environment.insert("TAVU_FAKE_SERVER_DELAY_MS", QString::number(delayMs));
    environment.insert("TAVU_FAKE_SNAPSHOT", serverRecordPath());
    environment.insert("TAVU_FAKE_LIFETIME_MS", "0");
  }
  QByteArray serverRecordAtMainProgramStart() const { return test::readAll(recordPath() + ".snapshot"); }
  qint64 waitForMainProgram() const {
    EXPECT_TRUE(waitUntil([this] { return recordedPid() > 0; })) << "the main program did not start";
    return recordedPid();
  }
  void endMainProgram() { kill(static_cast<pid_t>(waitForMainProgram()), SIGTERM); }

  static QString log() {
    return QString::fromUtf8(test::readAll(QString::fromStdString(platform::logFilePath(LOG_FILE))));
  }
  QString stage() const { return folder.path() + "/TAVU Viewer"; }
  QString lib() const { return stage() + "/lib"; }
  QString recordPath() const { return folder.path() + "/main program"; }
  QString serverRecordPath() const { return folder.path() + "/speech server"; }

  QTemporaryDir folder;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  QProcess launcher;
  QProcess foreign;  // another program showing a window of the main frame's class
  bool lateServer = false;  // the fake server runs until killed

 private:
  static void copyProgram(const QString& from, const QString& to) {
    QFile::remove(to);
    ASSERT_TRUE(QFile::copy(from, to)) << to.toStdString();
    QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
};

// The cases that show windows need a display.
class LauncherOnDisplayTest : public LauncherTest {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X display (run under xvfb-run)";
  }
  // The visible windows of a process, of any title or of the given one.
  std::vector<xcb_window_t> visibleWindows(qint64 pid, const QString& title = {}) {
    std::vector<xcb_window_t> windows = windowLookup.viewableWindowsOf(static_cast<pid_t>(pid));
    if (!title.isEmpty())
      std::erase_if(windows, [&](xcb_window_t window) { return display.titleOf(window) != title; });
    return windows;
  }
  std::vector<xcb_window_t> launcherWindows(const QString& title = {}) {
    return visibleWindows(launcher.processId(), title);
  }

  MainFrameFinder windowLookup;
  Display display;
};

TEST_F(LauncherTest, PassesItsArgumentsOnUnchangedAndRunsTheProgramsInTheLibFolder) {
  layOut(true, true);
  environment.insert("TAVU_FAKE_LIFETIME_MS", "0");
  const QList<QStringList> argumentLists = {
      {},
      {"/home/user/my drawings/a map.svg"},
      {"two words", "", "-platform", "offscreen", "--", "ünïcode ✓"},
      {"/" + QString(600, u'x') + ".svg"},  // far beyond the old 511-character command line
  };
  for (const QStringList& arguments : argumentLists) {
    SCOPED_TRACE(arguments.join(u'|').toStdString());
    start(arguments);
    expectEndsWithZero();
    const QStringList fields = record();
    ASSERT_GE(fields.size(), 2);
    EXPECT_EQ(QDir(fields[1]).canonicalPath(), QDir(lib()).canonicalPath());
    EXPECT_EQ(fields.mid(2), arguments);
    // The fake server's end may be logged between the main program's lines.
    QString mainProgramLog = log();
    mainProgramLog.remove(QRegularExpression("process\\([0-9a-f]+\\) finished: \\d+\n"));
    EXPECT_TRUE(mainProgramLog.contains(" result: pi.dwProcessId: " + fields[0] + "\n process finished: 0\n"));
  }
  EXPECT_EQ(test::readAll(serverRecordPath()),
            QByteArray("started with 0 arguments\n").repeated(argumentLists.size()));
}

TEST_F(LauncherTest, EndsWithZeroWhateverTheMainProgramEndsWith) {
  layOut(true, true);
  environment.insert("TAVU_FAKE_LIFETIME_MS", "0");
  environment.insert("TAVU_FAKE_EXIT_CODE", "7");
  start();
  expectEndsWithZero();
  EXPECT_TRUE(log().endsWith(" process finished: 7\n")) << log().toStdString();
}

TEST_F(LauncherTest, AMissingSpeechServerIsLoggedAndTheMainProgramStillStarts) {
  layOut(false, true);
  environment.insert("TAVU_FAKE_LIFETIME_MS", "0");
  start({"drawing.svg"});
  expectEndsWithZero();
  EXPECT_EQ(record().mid(2), QStringList{"drawing.svg"});
  EXPECT_TRUE(log().startsWith("createProcess( " + lib() +
                               "/zlt_speech_srv )\n"
                               "CreateProcess failed. Reason: No such file or directory[error#:2]\n"
                               "The speech server did not start: TAVU runs without speech\n"
                               "execProcess( " +
                               lib() + "/TavuViewerMain drawing.svg )\n"))
      << log().toStdString();
}

TEST_F(LauncherTest, ASpeechServerThatEndsAtOnceIsLoggedAndTheMainProgramRunsOn) {
  layOut(false, true);
  test::writeScript(lib() + "/zlt_speech_srv", "exit 1");
  start();
  ASSERT_TRUE(waitUntil([] { return log().contains("process started("); })) << log().toStdString();
  const QString server = log().section("process started(", 1).section(u')', 0, 0);
  EXPECT_TRUE(waitUntil([&] { return log().contains("process(" + server + ") finished: 1\n"); }))
      << log().toStdString();
  EXPECT_EQ(launcher.state(), QProcess::Running);
  endMainProgram();
  expectEndsWithZero();
}

// A new server first closes the one left running: a main program started
// meanwhile would find that one on its way out, or none, and go without
// voices.
TEST_F(LauncherTest, TheMainProgramStartsOnceItsSpeechServerAnswers) {
  layOutWithLateServer(700);
  start();
  expectEndsWithZero();
  EXPECT_EQ(serverRecordAtMainProgramStart(), "started with 0 arguments\nwindow\n");
}

TEST_F(LauncherTest, ASpeechServerThatNeverAnswersDelaysTheMainProgramOnlyForAWhile) {
  layOutWithLateServer(600000);
  start();
  expectEndsWithZero();
  EXPECT_EQ(serverRecordAtMainProgramStart(), "started with 0 arguments\n");
  EXPECT_TRUE(log().contains("The speech server did not answer in time: TAVU starts without waiting\n"
                             "execProcess( " + lib() + "/TavuViewerMain )\n"))
      << log().toStdString();
}

TEST_F(LauncherTest, AMissingMainProgramEndsTheLauncherAtOnce) {
  layOut(true, false);
  QElapsedTimer timer;
  timer.start();
  start({"drawing.svg"});
  // At once: long before the first of the 3000 looks for the main frame
  // would give up.
  expectEndsWithZero(10000);
  EXPECT_LT(timer.elapsed(), 10000);
  EXPECT_TRUE(log().endsWith("execProcess( " + lib() +
                             "/TavuViewerMain drawing.svg )\n"
                             "CreateProcess failed. Reason: No such file or directory[error#:2]\n"))
      << log().toStdString();
}

TEST_F(LauncherTest, WithoutADisplayTheAlertIsLoggedAndTheMainProgramAwaited) {
  layOut(true, true);
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(name);
  environment.insert("TAVU_LAUNCHER_MAX_LOOKS", "3");
  environment.insert("TAVU_FAKE_LIFETIME_MS", "1500");
  start();
  expectEndsWithZero();
  const QString text = log();
  EXPECT_LT(text.indexOf("\nUnable to start TAVU\n"), text.indexOf(" process finished: 0\n"))
      << text.toStdString();
  EXPECT_GT(text.indexOf("\nUnable to start TAVU\n"), 0) << text.toStdString();
}

TEST_F(LauncherOnDisplayTest, TheCentredSplashClosesWhenTheMainFrameAppears) {
  layOut(true, true);
  environment.insert("TAVU_FAKE_WINDOW_CLASS", MainFrameFinder::MAIN_FRAME_CLASS);
  const QString showFrame = folder.path() + "/show the frame";
  environment.insert("TAVU_FAKE_SHOW_WHEN", showFrame);
  start();
  ASSERT_TRUE(waitUntil([this] { return launcherWindows().size() == 1; })) << "no splash";
  const qint64 mainProgram = waitForMainProgram();
  const QSize screen = display.size();
  EXPECT_EQ(display.geometryOf(launcherWindows().at(0)),
            QRect((screen.width() - 504) / 2, (screen.height() - 360) / 2, 504, 360));

  QThread::msleep(300);
  EXPECT_EQ(launcherWindows().size(), 1) << "the splash went before the main frame came";

  test::writeFile(showFrame, "");
  ASSERT_TRUE(waitUntil([&] { return !visibleWindows(mainProgram).empty(); })) << "no main frame";
  EXPECT_TRUE(waitUntil([this] { return launcherWindows().empty(); }, 5000)) << "the splash stayed";
  EXPECT_EQ(launcher.state(), QProcess::Running) << "the launcher must wait for the main program";
  endMainProgram();
  expectEndsWithZero();
  EXPECT_TRUE(log().endsWith(QString(" process finished: %1\n").arg(128 + SIGTERM)));
}

TEST_F(LauncherOnDisplayTest, EnterAndEscapeDoNotCloseTheSplash) {
  layOut(true, true);
  start();
  ASSERT_TRUE(waitUntil([this] { return launcherWindows().size() == 1; })) << "no splash";
  const xcb_window_t splash = launcherWindows().at(0);
  display.sendKeys(splash, {KEY_RETURN, KEY_KP_ENTER, KEY_ESCAPE});
  QThread::msleep(500);
  EXPECT_EQ(launcherWindows(), std::vector{splash});
  endMainProgram();
  expectEndsWithZero();
}

// Each case shows a window that is not the started program's viewable main
// frame; the launcher gives up after its looks and shows the alert.
TEST_F(LauncherOnDisplayTest, OnlyTheStartedProgramsViewableFrameCounts) {
  struct Case {
    const char* name;
    const char* mainProgramClass;  // null: the main program shows no window
    bool hidden;
    bool foreignFrame;
  };
  const Case cases[] = {
      {"a frame of another program", nullptr, false, true},
      {"an unmapped frame of the main program", MainFrameFinder::MAIN_FRAME_CLASS, true, false},
      {"another window class of the main program", "com.norvane.kesto.Main$Other", false, false},
  };
  layOut(true, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.foreignFrame) {
      QProcessEnvironment foreignEnvironment = environment;
      foreignEnvironment.insert("TAVU_FAKE_WINDOW_CLASS", MainFrameFinder::MAIN_FRAME_CLASS);
      foreignEnvironment.remove("TAVU_FAKE_RECORD");
      foreign.setProcessEnvironment(foreignEnvironment);
      foreign.start(TAVU_FAKE_MAIN_PROGRAM);
      ASSERT_TRUE(waitUntil([this] { return !visibleWindows(foreign.processId()).empty(); }));
    }
    QProcessEnvironment caseEnvironment = environment;
    if (c.mainProgramClass) caseEnvironment.insert("TAVU_FAKE_WINDOW_CLASS", c.mainProgramClass);
    if (c.hidden) caseEnvironment.insert("TAVU_FAKE_WINDOW_HIDDEN", "1");
    caseEnvironment.insert("TAVU_LAUNCHER_MAX_LOOKS", "20");
    startWith(caseEnvironment);

    ASSERT_TRUE(waitUntil([this] { return !launcherWindows("Alert!").empty(); })) << "no alert; log:\n"
                                                                                  << log().toStdString();
    const xcb_window_t alert = launcherWindows("Alert!").at(0);
    EXPECT_EQ(launcherWindows(), std::vector{alert}) << "the splash stayed beside the alert";
    // The alert's OK is the default button: the keys reach the launcher.
    display.sendKeys(alert, {KEY_RETURN});
    EXPECT_TRUE(waitUntil([this] { return launcherWindows().empty(); }, 5000)) << "the alert stayed";
    EXPECT_EQ(launcher.state(), QProcess::Running) << "the launcher must wait for the main program";
    endMainProgram();
    expectEndsWithZero();
    if (c.foreignFrame) {
      foreign.kill();
      foreign.waitForFinished();
    }
  }
}

}  // namespace
}  // namespace tavu::launcher
