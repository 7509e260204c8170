#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "platform/Folders.h"
#include "platform/LogFile.h"
#include "tests/support/TestFiles.h"

namespace tavu::platform {
namespace {

mode_t modeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST(LogFile, LivesInTheStateFolderWithPrivateModes) {
  ASSERT_TRUE(appendLogLine("Test.log", "first"));
  ASSERT_TRUE(appendLogLine("Test.log", "second"));
  const std::string path = logFilePath("Test.log");
  EXPECT_EQ(path, qEnvironmentVariable("XDG_STATE_HOME").toStdString() + "/tavu/Test.log");
  EXPECT_EQ(test::readAll(QString::fromStdString(path)), "first\nsecond\n");
  EXPECT_EQ(modeOf(path), 0600u);
  EXPECT_EQ(modeOf(stateFolder()), 0700u);
}

TEST(LogFile, RefusesToFollowASymbolicLink) {
  const std::string target = stateFolder() + "/target";
  const std::string link = logFilePath("Linked.log");
  test::writeFile(QString::fromStdString(target), "kept");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  EXPECT_FALSE(appendLogLine("Linked.log", "must not arrive"));
  EXPECT_EQ(test::readAll(QString::fromStdString(target)), "kept");
}

TEST(Folders, FallBackUnderTheHomeFolderWhenTheVariableIsNotAbsolute) {
  const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", "relative/path");
  EXPECT_EQ(configFolder(), homeFolder() + "/.config/tavu");
  qputenv("XDG_CONFIG_HOME", saved);
}

TEST(Folders, ExecutableFolderHoldsTheRunningProgram) {
  const std::string folder = executableFolder();
  EXPECT_EQ(executablePath().substr(0, folder.size()), folder);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(executablePath())));
}

}  // namespace
}  // namespace tavu::platform
