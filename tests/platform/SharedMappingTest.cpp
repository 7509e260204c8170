#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>
#include <cstring>
#include <functional>
#include <string>

#include "platform/SharedMapping.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TestFiles.h"

namespace tavu::platform {
namespace {

std::string testName() { return testing::UnitTest::GetInstance()->current_test_info()->name(); }

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

unsigned modeOf(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Runs body in a forked child and answers its exit status.
template <typename Body>
int inChild(Body body) {
  const pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

class SharedMappingTest : public testing::Test {
 protected:
  void TearDown() override { unlink(path.c_str()); }
  const std::string name = testName();
  const std::string path = SharedMapping::pathOf(name);
};

TEST_F(SharedMappingTest, TheFirstCreatorFixesTheSizeAndTheContentIsShared) {
  std::string error;
  auto client = SharedMapping::open(name, 4096, &error);
  ASSERT_TRUE(client) << error;
  EXPECT_EQ(client->size(), 4096u);
  auto server = SharedMapping::open(name, 1000000);
  ASSERT_TRUE(server);
  EXPECT_EQ(server->size(), 4096u);
  std::memcpy(server->data(), "shared", 7);
  EXPECT_STREQ(reinterpret_cast<const char*>(client->data()), "shared");
}

TEST_F(SharedMappingTest, IsSharedWithOtherProcessesAndKeepsPrivateModes) {
  auto mapping = SharedMapping::open(name, 8192);
  ASSERT_TRUE(mapping);
  const int status = inChild([&] {
    auto other = SharedMapping::open(name, 100);
    if (!other || other->size() != 8192) return 1;
    std::memcpy(other->data(), "from the child", 15);
    return 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(mapping->data()), "from the child");
  EXPECT_EQ(path, qEnvironmentVariable("XDG_RUNTIME_DIR").toStdString() + "/tavu/" + name + ".map");
  EXPECT_EQ(modeOf(path), 0600u);
  EXPECT_EQ(modeOf(path.substr(0, path.rfind('/'))), 0700u);
}

TEST_F(SharedMappingTest, LivesWhileHeldEvenUnmappedAndGoesWithTheLastHolder) {
  auto holder = SharedMapping::open(name, 4096);
  ASSERT_TRUE(holder);
  std::memcpy(holder->data(), "kept", 5);
  holder->unmap();
  EXPECT_FALSE(holder->isMapped());
  {
    auto other = SharedMapping::open(name, 65536);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->size(), 4096u);
    EXPECT_STREQ(reinterpret_cast<const char*>(other->data()), "kept");
  }
  EXPECT_TRUE(exists(path));
  ASSERT_TRUE(holder->map());
  EXPECT_STREQ(reinterpret_cast<const char*>(holder->data()), "kept");
  holder.reset();
  EXPECT_FALSE(exists(path));
}

TEST_F(SharedMappingTest, AMappingLeftByAProcessThatDiedIsMadeAfresh) {
  const int status = inChild([&] {
    auto mapping = SharedMapping::open(name, 4096);
    if (!mapping) return 1;
    std::memcpy(mapping->data(), "stale", 6);
    _exit(0);  // without letting go
  });
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(exists(path));
  auto fresh = SharedMapping::open(name, 1000000);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->size(), 1000000u);
  EXPECT_EQ(fresh->data()[0], std::byte{0});
}

TEST_F(SharedMappingTest, RefusesBadNamesAndSizes) {
  std::string error;
  EXPECT_FALSE(SharedMapping::open("", 10, &error));
  EXPECT_FALSE(SharedMapping::open("a/b", 10, &error));
  EXPECT_FALSE(SharedMapping::open(name, 0, &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(SharedMappingTest, AnotherUserCannotOpenIt) {
  auto mapping = SharedMapping::open(name, 4096);
  ASSERT_TRUE(mapping);
  const auto stranger = test::runAsOtherUser([&] {
    const int fd = ::open(path.c_str(), O_RDWR);
    return fd < 0 && errno == EACCES ? 0 : 1;
  });
  if (!stranger) GTEST_SKIP() << "switching users needs root";
  EXPECT_EQ(*stranger, 0);
}

// What another user or a careless program may have left at the mapping's
// place is refused, never used.
TEST_F(SharedMappingTest, RefusesAFileThatIsNotPrivateToThisUser) {
  const struct {
    const char* name;
    std::function<bool(const std::string&)> plant;  // false: cannot be planted here
  } cases[] = {
      // Only root can give a file away.
      {"a file of another user",
       [](const std::string& at) {
         test::writeFile(QString::fromStdString(at), "planted");
         return chmod(at.c_str(), 0600) == 0 && chown(at.c_str(), 65534, 65534) == 0;
       }},
      {"a file others may read",
       [](const std::string& at) {
         test::writeFile(QString::fromStdString(at), "planted");
         return chmod(at.c_str(), 0644) == 0;
       }},
      {"a symbolic link", [](const std::string& at) { return symlink("/etc/passwd", at.c_str()) == 0; }},
      {"a folder", [](const std::string& at) { return mkdir(at.c_str(), 0700) == 0; }},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    unlink(path.c_str());
    rmdir(path.c_str());
    if (!each.plant(path)) continue;
    std::string error;
    EXPECT_FALSE(SharedMapping::open(name, 4096, &error));
    EXPECT_FALSE(error.empty());
  }
  rmdir(path.c_str());
}

}  // namespace
}  // namespace tavu::platform
