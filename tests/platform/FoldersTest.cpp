#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <string>

#include "platform/Folders.h"
#include "tests/support/EnvironmentSetting.h"

namespace tavu::platform {
namespace {

using test::EnvironmentSetting;

unsigned modeOf(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}


TEST(Folders, TheRuntimeFolderIsXdgRuntimeDirWhenSet) {
  EXPECT_EQ(runtimeFolder(), qEnvironmentVariable("XDG_RUNTIME_DIR").toStdString());
  EXPECT_EQ(tavuRuntimeFolder(), runtimeFolder() + "/tavu");
  EXPECT_EQ(modeOf(tavuRuntimeFolder()), 0700u);
}

// Never a name in a shared folder such as /tmp, which another user could
// take first.
TEST(Folders, WithoutXdgRuntimeDirTheRuntimeFolderIsPrivateInTheUsersCacheFolder) {
  const std::string home = homeFolder();
  const struct {
    std::optional<std::string> cacheHome;
    std::string expected;
  } cases[] = {
      {home + "/elsewhere", home + "/elsewhere/tavu/runtime"},
      {std::nullopt, home + "/.cache/tavu/runtime"},
      {"relative", home + "/.cache/tavu/runtime"},
  };
  const EnvironmentSetting noRuntime("XDG_RUNTIME_DIR", std::nullopt);
  for (const auto& each : cases) {
    SCOPED_TRACE(each.expected);
    const EnvironmentSetting cache("XDG_CACHE_HOME", each.cacheHome);
    EXPECT_EQ(runtimeFolder(), each.expected);
    EXPECT_EQ(modeOf(each.expected), 0700u);
    EXPECT_EQ(tavuRuntimeFolder(), each.expected + "/tavu");
  }
}

TEST(Folders, AWideOpenFallbackRuntimeFolderIsNarrowedAndALinkRefused) {
  const std::string home = homeFolder();
  const EnvironmentSetting noRuntime("XDG_RUNTIME_DIR", std::nullopt);
  const EnvironmentSetting cache("XDG_CACHE_HOME", home + "/cache");
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(home + "/cache/tavu/runtime")));
  chmod((home + "/cache/tavu/runtime").c_str(), 0777);
  EXPECT_EQ(runtimeFolder(), home + "/cache/tavu/runtime");
  EXPECT_EQ(modeOf(home + "/cache/tavu/runtime"), 0700u);
  ASSERT_EQ(rmdir((home + "/cache/tavu/runtime").c_str()), 0);
  ASSERT_EQ(symlink("/tmp", (home + "/cache/tavu/runtime").c_str()), 0);
  EXPECT_EQ(runtimeFolder(), "");
  EXPECT_EQ(tavuRuntimeFolder(), "");
}

}  // namespace
}  // namespace tavu::platform
