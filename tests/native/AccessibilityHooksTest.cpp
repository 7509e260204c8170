// The speech library's accessibility hooks in a Qt host program on the
// display, heard through the real speech server: Qt's stock dialogs are
// spoken, the host's own speaking dialogs are not, and Shift+Space never
// reaches the host's text fields.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "platform/LogFile.h"
#include "tests/support/SpeechServerProcess.h"
#include "tests/support/TestFiles.h"

namespace tavu::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// A generous bound for a step on a loaded machine.
constexpr int STEP_MS = 30000;

// Reads the whole log afresh on each call, so it can be polled while the programs are still
// writing.
QString speechLog() {
  return QString::fromUtf8(readAll(QString::fromStdString(platform::logFilePath("NorvaneTAVUSpeech.log"))));
}

// Runs to its end before returning; true means exit code 0. Keys sent this way go to whichever
// window has the focus, so a test must set the focus first.
bool xdotool(const QStringList& arguments) { return QProcess::execute("xdotool", arguments) == 0; }

// Drives a host program by command lines on its standard input and follows it in three ways: the
// lines it prints, the speech log, and the utterances the speech server leaves in wavFolder.
class AccessibilityHooks : public testing::Test {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
      GTEST_SKIP() << "needs a display and a session bus (xvfb-run -a dbus-run-session)";
    // Old servers go first, so that the one started below is the one that serves. The old log goes
    // too: its "hKeyboardHook" line would end the wait in startHostWith before this test's hooks
    // are installed.
    SpeechServerProcess::closeAllServers();
    QFile::remove(QString::fromStdString(platform::logFilePath("NorvaneTAVUSpeech.log")));
    server = std::make_unique<SpeechServerProcess>(wavFolder.path());
    ASSERT_TRUE(server->waitUntilServing()) << server->output().toStdString();
  }
  void TearDown() override {
    // A test that quits its host finds it not running here; others, and tests that failed midway,
    // leave theirs to be killed. The programs go before the server they speak through. After a
    // skip there is nothing to kill and server is null, which reset() accepts.
    for (QProcess* process : {&host, &other}) {
      if (process->state() == QProcess::NotRunning) continue;
      process->kill();
      process->waitForFinished();
    }
    server.reset();
  }

  // The host with its frame shown; it prints the frame's window id.
  QString launchHost(const QStringList& arguments, const QProcessEnvironment& environment) {
    return launch(host, hostLines, arguments, environment);
  }
  // Returns the frame's window id as decimal text, or an empty string if no such line came within
  // STEP_MS. Each program has its own list of lines, so the output of two hosts does not mix.
  QString launch(QProcess& process, QStringList& lines, const QStringList& arguments,
                 const QProcessEnvironment& environment) {
    process.setProcessEnvironment(environment);
    process.setReadChannel(QProcess::StandardOutput);
    process.start(TAVU_ATSPI_TEST_HOST, arguments);
    EXPECT_TRUE(process.waitForStarted());
    return waitForLine(process, lines, QRegularExpression("^frame (\\d+)$")).captured(1);
  }
  static QString flag(bool on) { return on ? "1" : "0"; }
  // The host on the display with its frame focused and its hooks installed.
  void startHost(bool speakPrintDialog) { startHostWith({flag(speakPrintDialog)}); }
  // The same with the hooks started once the frame shows, by the class
  // and title of the main window.
  void startHostWithMainWindowNamed(bool speakPrintDialog, const QString& className, const QString& title) {
    startHostWith({flag(speakPrintDialog), className, title});
  }
  void startHostWith(const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The test itself may run on another Qt platform, such as offscreen; the host must not inherit
    // that, as its windows have to be on the display.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const QString frame = launchHost(arguments, environment);
    ASSERT_FALSE(frame.isEmpty());
    ASSERT_TRUE(xdotool({"windowfocus", "--sync", frame}));
    // More than one argument means a class and title were given, and then the hooks wait for this
    // command. It comes after the frame is shown and focused, so the frame can be found.
    if (arguments.size() > 1) tell("hooks");
    // The handle must begin with a nonzero hex digit: "hKeyboardHook: 0", logged when installing
    // fails, does not match, and the wait runs out.
    ASSERT_TRUE(QTest::qWaitFor([] { return speechLog().contains(QRegularExpression("hKeyboardHook: [1-9a-f]")); },
                                STEP_MS))
        << speechLog().toStdString();
  }
  void tell(const QByteArray& command) {
    host.write(command + "\n");
    host.waitForBytesWritten();
  }
  // Opens a dialog of the host, which then has the keyboard.
  void openDialog(const QByteArray& command) {
    // The dialog's id is printed once it is opened; focusing it by that id and waiting with --sync
    // makes the keys that follow land in it.
    tell(command);
    const QString dialog = waitForHostLine(QRegularExpression("^dialog (\\d+)$")).captured(1);
    ASSERT_FALSE(dialog.isEmpty());
    ASSERT_TRUE(xdotool({"windowfocus", "--sync", dialog}));
  }
  // The next line of the host's output that matches.
  QRegularExpressionMatch waitForHostLine(const QRegularExpression& pattern) {
    return waitForLine(host, hostLines, pattern);
  }
  // Reads on from where the last call stopped and keeps what it reads in lines. It stops at the
  // matching line, which is therefore lines.last(), and leaves later output for the next call. On
  // a timeout the returned match has no match and its captures are empty.
  static QRegularExpressionMatch waitForLine(QProcess& process, QStringList& lines, const QRegularExpression& pattern) {
    QRegularExpressionMatch match;
    (void)QTest::qWaitFor(
        [&] {
          while (process.canReadLine()) {
            const QString line = QString::fromUtf8(process.readLine()).trimmed();
            lines.append(line);
            if ((match = pattern.match(line)).hasMatch()) return true;
          }
          // Waits briefly for more output; a line still without its end stays buffered until
          // canReadLine() accepts it.
          process.waitForReadyRead(50);
          return false;
        },
        STEP_MS);
    return match;
  }
  // The spoken texts so far, once one of them contains part.
  QStringList waitUntilSpoken(const QString& part) {
    QStringList texts;
    (void)QTest::qWaitFor(
        [&] {
          // The list is rebuilt from the folder on each try, so it covers the whole test, not just
          // what is new since the last call. After a timeout it holds whatever was spoken, which
          // the caller's checks then report.
          texts.clear();
          for (const Utterance& utterance : utterancesIn(wavFolder.path())) texts.append(utterance.text);
          return texts.filter(part).size() > 0;
        },
        STEP_MS);
    return texts;
  }
  // Opens a message box: once its button is spoken, every event of the
  // windows before it has been handled.
  QStringList spokenBeforeTheMessageBox() {
    // Silence cannot be waited for, so the message box serves as an end mark. If the texts are
    // {"x", "OK push button "}, the result is {"x"}; if nothing came before the box, it is empty.
    openDialog("message");
    QStringList texts = waitUntilSpoken(MESSAGE_BOX_FOCUS);
    const qsizetype messageBox = texts.indexOf(MESSAGE_BOX_FOCUS);
    EXPECT_GE(messageBox, 0) << texts.join(" | ").toStdString();
    return texts.mid(0, messageBox);
  }

  // The trailing space belongs to the spoken text, and indexOf compares whole strings, so it must
  // stay.
  static constexpr const char* MESSAGE_BOX_FOCUS = "OK push button ";
  // New for each test, so utterances of earlier tests are not counted.
  QTemporaryDir wavFolder;
  std::unique_ptr<SpeechServerProcess> server;
  QProcess host;
  QStringList hostLines;
  QProcess other;  // a second program, without hooks
  QStringList otherLines;
};

TEST_F(AccessibilityHooks, ThePrintDialogsFocusIsSpokenWhileItsFlagIsOn) {
  startHost(true);
  openDialog("print");
  // The printer choice first, once; after Tab the button beside it.
  waitUntilSpoken(" combo box ");
  // Tab is pressed after the combo box was heard; sooner, the focus could move on before it was
  // spoken.
  ASSERT_TRUE(xdotool({"key", "Tab"}));
  const QStringList spoken = waitUntilSpoken("Properties push button ");
  EXPECT_EQ(spoken.filter(" combo box ").size(), 1) << spoken.join(" | ").toStdString();
  EXPECT_THAT(spoken.first().toStdString(), testing::EndsWith(" combo box "));
  EXPECT_EQ(spoken.last(), "Properties push button ");
  ASSERT_TRUE(xdotool({"key", "Escape"}));
  // The host must have ended before the log is read, or the stop lines checked below might not be
  // there yet.
  tell("quit");
  ASSERT_TRUE(host.waitForFinished(STEP_MS));
  const std::string log = speechLog().toStdString();
  EXPECT_THAT(log, testing::ContainsRegex("nStartMSAA\\(\\)\nframe hWnd: [0-9a-f]+\n"));
  EXPECT_THAT(log, testing::ContainsRegex("msaaThread\\(\\)\nStartMSAA\\([0-9a-f]+, 0x[0-9a-f]+\\)\nSetHook\\(\\)\n"
                                          "hAccessStartHook: [1-9a-f][0-9a-f]*\nhKeyboardHook: [1-9a-f][0-9a-f]*\n"
                                          "starting MSAA message loop\n"));
  // The count is the text's length with its trailing space: 10 for "Properties", 1, 4 for "push",
  // 1, 6 for "button" and 1 make 23.
  EXPECT_THAT(log, testing::ContainsRegex("SpeakMSAA: Properties push button \n  count: 23, buf: [0-9a-f]+\n"));
  EXPECT_THAT(log, testing::ContainsRegex("nStopMSAA\\(\\)\nStopMSAA\\(\\)\n"));
  EXPECT_THAT(log, HasSubstr("stopping MSAA message loop\n"));
}

TEST_F(AccessibilityHooks, NothingOfThePrintDialogIsSpokenWhileItsFlagIsOff) {
  startHost(false);
  openDialog("print");
  ASSERT_TRUE(xdotool({"key", "Tab"}));
  ASSERT_TRUE(xdotool({"key", "Escape"}));
  EXPECT_EQ(spokenBeforeTheMessageBox(), QStringList());
  const QString log = speechLog();
  // The first "SpeakMSAA: " in the log must be the message box's own, so both searches give the
  // same index; an earlier one would make the left side smaller.
  EXPECT_EQ(log.indexOf("SpeakMSAA: "), log.indexOf(QString("SpeakMSAA: ") + MESSAGE_BOX_FOCUS)) << log.toStdString();
}

TEST_F(AccessibilityHooks, TheFileDialogSpeaksTheFocusAndEachChangeOfTheFileName) {
  startHost(false);
  openDialog("file");
  // Typing waits until the empty field was spoken, so the change of its value comes as a separate
  // utterance.
  waitUntilSpoken("File name: text");
  ASSERT_TRUE(xdotool({"type", "q"}));
  const QStringList spoken = waitUntilSpoken("File name: text  value: q");
  EXPECT_EQ(spoken.filter("value: q").size(), 1) << spoken.join(" | ").toStdString();
}

TEST_F(AccessibilityHooks, TheHostsSpeakingDialogsAreLeftToSpeakThemselves) {
  // The flag is on, so the silence cannot come from its being off. Typing is spoken in the file
  // dialog and Tab in the print dialog; both are tried here.
  startHost(true);
  openDialog("marked");
  ASSERT_TRUE(xdotool({"type", "w"}));
  ASSERT_TRUE(xdotool({"key", "Tab"}));
  ASSERT_TRUE(xdotool({"key", "Escape"}));
  EXPECT_EQ(spokenBeforeTheMessageBox(), QStringList());
}

TEST_F(AccessibilityHooks, ShiftSpaceNeverReachesTheHostsTextField) {
  startHost(false);
  tell("field");
  // Keys typed before the field has the focus would be lost to it.
  ASSERT_TRUE(waitForHostLine(QRegularExpression("^field focused$")).hasMatch());
  ASSERT_TRUE(xdotool({"type", "a"}));
  ASSERT_TRUE(xdotool({"key", "shift+space"}));
  ASSERT_TRUE(xdotool({"key", "space"}));
  ASSERT_TRUE(xdotool({"type", "b"}));
  ASSERT_TRUE(waitForHostLine(QRegularExpression("^text: .*b$")).hasMatch()) << hostLines.join(" | ").toStdString();
  // The single space is the plain one; had Shift+Space come through as well, the text would be "a
  // b" with two.
  EXPECT_EQ(hostLines.last(), "text: a b");
}

// The host given class and title starts no hooks until told "hooks".
TEST_F(AccessibilityHooks, ShiftSpaceStillReachesAnotherProgramsTextField) {
  // This host keeps its hooks installed while the other program has the focus, so its keyboard
  // hook is in force during the typing below.
  startHost(false);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
  const QString otherFrame = launch(other, otherLines, {"0", "TavuHooksOther", "-"}, environment);
  ASSERT_FALSE(otherFrame.isEmpty());
  ASSERT_TRUE(xdotool({"windowfocus", "--sync", otherFrame}));
  ASSERT_TRUE(xdotool({"type", "a"}));
  ASSERT_TRUE(xdotool({"key", "shift+space"}));
  ASSERT_TRUE(xdotool({"type", "b"}));
  ASSERT_TRUE(waitForLine(other, otherLines, QRegularExpression("^text: .*b$")).hasMatch())
      << otherLines.join(" | ").toStdString();
  // No plain space was typed here, so the one in the text comes from Shift+Space.
  EXPECT_EQ(otherLines.last(), "text: a b");
}

TEST_F(AccessibilityHooks, StartedByClassAndTitleTheHooksTakeTheFoundFrameAsMainWindow) {
  startHostWithMainWindowNamed(false, "TavuHooksHost", "Hooks host");
  openDialog("message");
  const QStringList spoken = waitUntilSpoken(MESSAGE_BOX_FOCUS);
  // The whole list is compared: the message box is spoken once and nothing before it.
  EXPECT_EQ(spoken, QStringList{MESSAGE_BOX_FOCUS});
  tell("quit");
  ASSERT_TRUE(host.waitForFinished(STEP_MS));
  // That start leaves the flag to the host and logs nothing of its own.
  const std::string log = speechLog().toStdString();
  // The missing "StartMSAA(" also rules out "nStartMSAA(", which contains it; "SetHook()" shows
  // that the hooks were installed all the same.
  EXPECT_THAT(log, Not(HasSubstr("StartMSAA(")));
  EXPECT_THAT(log, HasSubstr("SetHook()\n"));
}

TEST_F(AccessibilityHooks, StartedByAClassThatNoWindowHasTheHooksKnowNoMainWindow) {
  // The title is the real one and only the class is wrong, so a match by title alone would fail
  // this test. The flag is on for the print dialog opened later.
  startHostWithMainWindowNamed(true, "TavuHooksNobody", "Hooks host");
  // Below no dialog is anything spoken then; the print dialog still is.
  openDialog("message");
  ASSERT_TRUE(xdotool({"key", "Escape"}));
  openDialog("print");
  const QStringList spoken = waitUntilSpoken(" combo box ");
  EXPECT_EQ(spoken.filter(" combo box ").size(), 1) << spoken.join(" | ").toStdString();
  // The print dialog was opened after the message box and has been heard by now, so speech for the
  // box would already be in the list.
  EXPECT_EQ(spoken.filter(MESSAGE_BOX_FOCUS).size(), 0) << spoken.join(" | ").toStdString();
}

TEST_F(AccessibilityHooks, WithoutABusTheHooksStayUninstalledAndTheHostRunsOn) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // With the display and both bus addresses gone the hooks have no bus to reach; the offscreen
  // platform lets Qt run without a display.
  for (const char* name : {"DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS"}) environment.remove(name);
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  // startHost would not do here: it focuses the frame on the display and waits for a nonzero hook
  // handle.
  ASSERT_FALSE(launchHost({"0"}, environment).isEmpty());
  // This line is logged after the hook handles, so once it is there the lines checked next are
  // too.
  ASSERT_TRUE(QTest::qWaitFor([] { return speechLog().contains("starting MSAA message loop"); }, STEP_MS));
  EXPECT_THAT(speechLog().toStdString(), HasSubstr("SetHook()\nno accessibility bus: the hooks cannot be installed\n"
                                                   "hAccessStartHook: 0\nhKeyboardHook: 0\n"));
  tell("quit");
  ASSERT_TRUE(host.waitForFinished(STEP_MS));
  EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(host.exitCode(), 0);
}

}  // namespace
}  // namespace tavu::test
