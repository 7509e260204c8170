// The touch pad's set-up tool: it runs the calibrator of PATH with its own
// arguments and ends as it ends, or says plainly that there is none.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/support/TestFiles.h"

namespace tavu::test {
namespace {

struct ToolRun {
  int exitCode;
  QString errors;
};

ToolRun runTool(const QString& path, const QStringList& arguments) {
  QProcess tool;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("PATH", path);
  tool.setProcessEnvironment(environment);
  tool.start(stageFolder() + "/microtouch/MtCalibHid", arguments);
  EXPECT_TRUE(tool.waitForFinished(60000));
  return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardError())};
}

TEST(MtCalibHid, RunsTheCalibratorWithItsArgumentsAndEndsWithItsStatus) {
  QTemporaryDir bin;
  ASSERT_TRUE(bin.isValid());
  const QString record = bin.filePath("arguments");
  writeFile(bin.filePath("xinput_calibrator"), "#!/bin/sh\nprintf '%s|' \"$@\" > '" + record.toUtf8() + "'\nexit 3\n");
  QFile::setPermissions(bin.filePath("xinput_calibrator"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_EQ(runTool(bin.path(), {"--fake", "two words"}).exitCode, 3);
  EXPECT_EQ(readAll(record), "--fake|two words|");
}

TEST(MtCalibHid, SaysSoWhenThereIsNoCalibrator) {
  QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  const ToolRun run = runTool(empty.path(), {});
  EXPECT_EQ(run.exitCode, 127);
  EXPECT_TRUE(run.errors.contains("install the package xinput-calibrator")) << run.errors.toStdString();
}

}  // namespace
}  // namespace tavu::test
