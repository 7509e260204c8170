#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "tests/support/CapturedOutput.h"
#include "tests/support/TestFiles.h"
#include "util/Exec.h"

namespace tavu {
namespace {

const QString banner = QString(46, u'=') + "\n";

// A script at a path with blanks in its folder and its name.
class ExecTest : public testing::Test {
 protected:
  QString script(const QString& body) {
    const QString path = folder.path() + "/with blanks/my script.sh";
    test::writeScript(path, body);
    return path;
  }
  QTemporaryDir folder;
  test::CapturedOutput output;
};

TEST_F(ExecTest, MissingProgramPrintsBothErrorLinesAndFails) {
  for (const auto& [printOutput, wait] : {std::pair{false, false}, {true, false}, {false, true}}) {
    test::CapturedOutput captured;
    EXPECT_FALSE(Exec::exec("/nonexistent/tool", {}, printOutput, wait));
    EXPECT_TRUE(captured.text().startsWith(banner + "Executing '/nonexistent/tool'.\n"));
    EXPECT_TRUE(captured.text().contains("Error doing exec(/nonexistent/tool): "));
    EXPECT_TRUE(captured.text().endsWith("Did you specify the full pathname?\n"));
  }
}

TEST_F(ExecTest, PrintsOutputLinesOfAProgramAtAPathWithBlanks) {
  const QString path = script("echo \"first $1\"; echo second");
  test::CapturedOutput captured;
  EXPECT_TRUE(Exec::exec(path, {"arg with blanks"}, true, false));
  EXPECT_EQ(captured.text(), banner + "Executing '" + path + " \"arg with blanks\"'.\n" +
                                 ": first arg with blanks\n: second\n");
}

TEST_F(ExecTest, NonZeroExitFailsAfterTheOutput) {
  const QString path = script("echo partial; exit 3");
  test::CapturedOutput captured;
  EXPECT_FALSE(Exec::exec(path, {}, true, false));
  EXPECT_TRUE(captured.text().endsWith(": partial\nError executing '" + path + " -- p.exitValue() != 0'.\n"));
}

TEST_F(ExecTest, WaitingReportsTheExitCode) {
  test::CapturedOutput captured;
  EXPECT_TRUE(Exec::exec(script("exit 0"), {}, false, true));
  EXPECT_FALSE(Exec::exec(script("exit 1"), {}, false, true));
  EXPECT_TRUE(captured.text().contains("Error executing '"));
}

TEST_F(ExecTest, UnreadOutputNeverBlocksTheChild) {
  // Far more than a pipe holds: a child writing into an unread pipe would hang.
  const QString path = script("head -c 4000000 /dev/zero");
  EXPECT_TRUE(Exec::exec(path, {}, false, true));
}

TEST_F(ExecTest, WithoutWaitingTheProgramRunsOnByItself) {
  const QString marker = folder.path() + "/marker";
  QElapsedTimer timer;
  timer.start();
  EXPECT_TRUE(Exec::exec(script("sleep 0.3; echo done > \"$1\""), {marker}, false, false));
  EXPECT_FALSE(QFile::exists(marker));
  while (!QFile::exists(marker) && timer.elapsed() < 10000) QThread::msleep(20);
  EXPECT_TRUE(QFile::exists(marker));
}

TEST_F(ExecTest, ArgumentsReachTheProgramUnsplitAndUninterpreted) {
  const QString marker = folder.path() + "/args";
  const QString path = script("for a in \"$@\"; do echo \"[$a]\"; done > \"" + marker + "\"");
  EXPECT_TRUE(Exec::exec(path, {"a b", "$(touch evil)", ";", "*"}, false, true));
  EXPECT_EQ(test::readAll(marker), "[a b]\n[$(touch evil)]\n[;]\n[*]\n");
}

}  // namespace
}  // namespace tavu
