#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/SharedMapping.h"
#include "tests/support/OtherUser.h"

namespace tavu::platform {
namespace {

// A name of its own per test, as the shared memory namespace is the whole
// machine's.
std::string uniqueName() {
  const auto* test = testing::UnitTest::GetInstance()->current_test_info();
  return std::string("TAVU_TEST_") + test->name() + "_" + std::to_string(getpid());
}

std::string objectPath(const std::string& name) { return "/dev/shm/" + name + "." + std::to_string(geteuid()); }

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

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
  void TearDown() override {
    shm_unlink(("/" + name + "." + std::to_string(geteuid())).c_str());
    shm_unlink(("/" + name + "." + std::to_string(geteuid()) + ".lock").c_str());
  }
  const std::string name = uniqueName();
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
  struct stat info {};
  ASSERT_EQ(stat(objectPath(name).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(stat((objectPath(name) + ".lock").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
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
  EXPECT_TRUE(exists(objectPath(name)));
  ASSERT_TRUE(holder->map());
  EXPECT_STREQ(reinterpret_cast<const char*>(holder->data()), "kept");
  holder.reset();
  EXPECT_FALSE(exists(objectPath(name)));
}

TEST_F(SharedMappingTest, AMappingLeftByAProcessThatDiedIsMadeAfresh) {
  const int status = inChild([&] {
    auto mapping = SharedMapping::open(name, 4096);
    if (!mapping) return 1;
    std::memcpy(mapping->data(), "stale", 6);
    _exit(0);  // without letting go
  });
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(exists(objectPath(name)));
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
  const std::string object = "/" + name + "." + std::to_string(geteuid());
  const auto stranger = test::runAsOtherUser([&] {
    const int fd = shm_open(object.c_str(), O_RDWR, 0);
    return fd < 0 && errno == EACCES ? 0 : 1;
  });
  if (!stranger) GTEST_SKIP() << "switching users needs root";
  EXPECT_EQ(*stranger, 0);
}

TEST_F(SharedMappingTest, RefusesAnObjectPlantedByAnotherUser) {
  const std::string object = "/" + name + "." + std::to_string(geteuid());
  for (const std::string& planted : {object, object + ".lock"}) {
    shm_unlink(object.c_str());
    shm_unlink((object + ".lock").c_str());
    const auto planter = test::runAsOtherUser([&] {
      const int fd = shm_open(planted.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
      if (fd < 0) return 1;
      fchmod(fd, 0666);
      return ftruncate(fd, 4096) == 0 ? 0 : 1;
    });
    if (!planter) GTEST_SKIP() << "switching users needs root";
    ASSERT_EQ(*planter, 0) << planted;
    std::string error;
    EXPECT_FALSE(SharedMapping::open(name, 4096, &error)) << planted;
    EXPECT_NE(error.find("someone else"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace tavu::platform
