/*
 * Starts real shell scripts and checks what the process functions return, log and let a child
 * inherit. Both start functions give a pid or -1, and awaitProcessEnd turns that pid into an exit
 * code while reaping other children that end meanwhile. The fixture writes the scripts into a
 * temporary folder and notes the log's size beforehand, so a test compares only the text added
 * since.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>

#include "native/launcher/Processes.h"
#include "platform/LogFile.h"
#include "tests/support/TestFiles.h"

namespace tavu::launcher {
namespace {

// Scripts in a folder with blanks; the log as it grew during the test.
class ProcessesTest : public testing::Test {
 protected:
  // The counter gives each script its own file, so a test can run several at once. The blanks in
  // the path show that the program's name is not split either.
  std::string script(const QString& body) {
    const QString path = folder.path() + "/with blanks/script " + QString::number(++scripts) + ".sh";
    test::writeScript(path, body);
    return path.toStdString();
  }
  QString marker() const { return folder.path() + "/marker"; }
  std::string newLog() const { return test::readAll(logPath()).mid(logSizeBefore).toStdString(); }
  static QString logPath() { return QString::fromStdString(platform::logFilePath(LOG_FILE)); }

  QTemporaryDir folder;
  // Read while the fixture is constructed, before the test body logs anything; newLog() skips this
  // many bytes.
  qsizetype logSizeBefore = test::readAll(logPath()).size();
  int scripts = 0;
};

TEST_F(ProcessesTest, AMissingProgramIsLoggedWithTheSystemsReason) {
  const std::string failure = "CreateProcess failed. Reason: No such file or directory[error#:2]\n";
  EXPECT_EQ(createProcess("/nonexistent/zlt_speech_srv", {}), -1);
  EXPECT_EQ(startAwaitedProcess("/nonexistent/TavuViewerMain", {"a b.svg"}), -1);
  EXPECT_EQ(newLog(), "createProcess( /nonexistent/zlt_speech_srv )\n" + failure +
                          "execProcess( /nonexistent/TavuViewerMain \"a b.svg\" )\n" + failure);
}

TEST_F(ProcessesTest, ArgumentsBeyondTheSystemsLimitAreAStartFailure) {
  // Linux limits a single argument to 128 KiB with 4 KiB pages, so 256 KiB fails with error 7
  // (E2BIG) even where the total would fit.
  const std::string tooLong(256 * 1024, 'x');
  EXPECT_EQ(startAwaitedProcess(script("exit 0"), {tooLong}), -1);
  EXPECT_TRUE(newLog().ends_with("CreateProcess failed. Reason: Argument list too long[error#:7]\n"));
}

TEST_F(ProcessesTest, ArgumentsArriveUnsplitAndUninterpreted) {
  const std::string path = script("for a in \"$@\"; do echo \"[$a]\"; done > \"" + marker() + "\"");
  // A shell in between would split the first argument, drop the second, run the third and expand
  // the fourth to file names. The script prints each in brackets, so the empty one shows as [].
  const pid_t pid = createProcess(path, {"a b", "", "$(touch evil)", "*"});
  ASSERT_GT(pid, 0);
  EXPECT_EQ(awaitProcessEnd(pid), 0);
  EXPECT_EQ(test::readAll(marker()), "[a b]\n[]\n[$(touch evil)]\n[*]\n");
  // The log quotes the empty argument and those with blanks, but not the asterisk. The pid is in
  // hexadecimal here, while startAwaitedProcess logs it in decimal.
  EXPECT_EQ(newLog(), "createProcess( " + path + " \"a b\" \"\" \"$(touch evil)\" * )\n" +
                          QString::asprintf("process started(%x)\n", static_cast<unsigned>(pid)).toStdString() +
                          " process finished: 0\n");
}

TEST_F(ProcessesTest, CreateProcessDoesNotWaitForTheProgram) {
  QElapsedTimer timer;
  timer.start();
  const pid_t pid = createProcess(script("sleep 5"), {});
  // Waiting for the script would take 5 seconds, well over this bound.
  EXPECT_LT(timer.elapsed(), 2000);
  kill(pid, SIGKILL);
  EXPECT_EQ(awaitProcessEnd(pid), 128 + SIGKILL);
}

TEST_F(ProcessesTest, TheAwaitedProgramsExitCodeIsLoggedAndReturned) {
  struct Case {
    const char* body;
    int exitCode;
  };
  // A program ended by a signal counts as 128 plus the signal's number, as in a shell: SIGTERM is
  // 15, which gives 143.
  for (const Case& c : {Case{"exit 0", 0}, {"exit 7", 7}, {"kill -TERM $$", 128 + SIGTERM}}) {
    SCOPED_TRACE(c.body);
    // Measured anew for each case, since newLog() would also return the lines of the earlier
    // cases.
    const qsizetype logSize = test::readAll(logPath()).size();
    const std::string path = script(c.body);
    const pid_t pid = startAwaitedProcess(path, {});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(awaitProcessEnd(pid), c.exitCode);
    EXPECT_EQ(test::readAll(logPath()).mid(logSize).toStdString(),
              "execProcess( " + path + " )\n result: pi.dwProcessId: " + std::to_string(pid) +
                  "\n process finished: " + std::to_string(c.exitCode) + "\n");
  }
}

TEST_F(ProcessesTest, OtherChildrenEndingMeanwhileAreReapedNotTakenForTheAwaitedOne) {
  const pid_t quick = createProcess(script("exit 3"), {});
  // The half second lets the first script end while this one is being awaited.
  const pid_t awaited = startAwaitedProcess(script("sleep 0.5; exit 4"), {});
  ASSERT_GT(quick, 0);
  ASSERT_GT(awaited, 0);
  EXPECT_EQ(awaitProcessEnd(awaited), 4);
  // waitpid gives -1 once the child has been reaped; a zombie would give its pid, and a running
  // child 0.
  EXPECT_EQ(waitpid(quick, nullptr, WNOHANG), -1) << "left as a zombie";
  EXPECT_NE(newLog().find(QString::asprintf("process(%x) finished: 3\n", static_cast<unsigned>(quick)).toStdString()),
            std::string::npos)
      << newLog();
}

TEST_F(ProcessesTest, TheChildInheritsNoOpenFileBeyondTheStandardThree) {
  // The descriptor must stay open until the child has started, or the script would print "closed"
  // without proving anything.
  const int leaked = open("/dev/null", O_RDONLY);  // without O_CLOEXEC on purpose
  ASSERT_GE(leaked, 3);
  const pid_t pid =
      createProcess(script(QString("if [ -e /proc/$$/fd/%1 ]; then echo inherited; else echo closed; fi > \"%2\"")
                               .arg(leaked)
                               .arg(marker())),
                    {});
  EXPECT_EQ(awaitProcessEnd(pid), 0);
  close(leaked);
  EXPECT_EQ(test::readAll(marker()), "closed\n");
}

TEST_F(ProcessesTest, TheChildDoesNotInheritBlockedOrIgnoredSignals) {
  sigset_t blocked, saved;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGTERM);
  // A blocked signal and an ignored one both stay so across exec. Unless the start function resets
  // them, the kills below would have no effect and each wait would last the full 30 seconds and
  // return 0.
  pthread_sigmask(SIG_BLOCK, &blocked, &saved);
  const auto savedHandler = std::signal(SIGINT, SIG_IGN);
  // With exec, sleep takes over the script's pid, so the signal reaches it directly.
  const pid_t terminated = createProcess(script("exec sleep 30"), {});
  const pid_t interrupted = createProcess(script("exec sleep 30"), {});
  // Restored before the assertions, which may leave the test early and would pass the changed
  // signal state on to later tests.
  pthread_sigmask(SIG_SETMASK, &saved, nullptr);
  std::signal(SIGINT, savedHandler);
  ASSERT_GT(terminated, 0);
  ASSERT_GT(interrupted, 0);
  // One at a time: awaiting one reaps whatever else ends meanwhile.
  kill(terminated, SIGTERM);
  EXPECT_EQ(awaitProcessEnd(terminated), 128 + SIGTERM);
  kill(interrupted, SIGINT);
  EXPECT_EQ(awaitProcessEnd(interrupted), 128 + SIGINT);
}

}  // namespace
}  // namespace tavu::launcher
