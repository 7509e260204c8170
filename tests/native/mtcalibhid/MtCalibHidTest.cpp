// microtouch/MtCalibHid of the stage folder: it runs xinput_calibrator from
// the path with its own arguments and ends with its status, or says that
// the calibrator is missing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "tests/support/TestFiles.h"

namespace tavu::test {
namespace {

struct ToolRun {
  int exitCode = -1;
  QString errors;
};

ToolRun runWithPath(const QString& path, const QStringList& arguments) {
  QProcess tool;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("PATH"), path);
  tool.setProcessEnvironment(environment);
  tool.start(stageFolder() + "/microtouch/MtCalibHid", arguments);
  EXPECT_TRUE(tool.waitForFinished(60000));
  return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardError())};
}

TEST(MtCalibHid, RunsTheCalibratorWithItsArgumentsAndEndsWithItsStatus) {
  QTemporaryDir folder;
  writeScript(folder.filePath("xinput_calibrator"),
              "printf '%s\\n' \"$@\" > '" + folder.filePath("arguments") + "'\nexit 3");
  const ToolRun run = runWithPath(folder.path(), {"--fake", "two words"});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(readAll(folder.filePath("arguments")), "--fake\ntwo words\n");
}

TEST(MtCalibHid, SaysPlainlyWhenTheCalibratorIsMissing) {
  QTemporaryDir empty;
  const ToolRun run = runWithPath(empty.path(), {});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.errors.toStdString(), testing::HasSubstr("xinput_calibrator is not installed"));
  EXPECT_THAT(run.errors.toStdString(), testing::HasSubstr("xinput-calibrator"));
}

}  // namespace
}  // namespace tavu::test
