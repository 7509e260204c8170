#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Folders.h"
#include "platform/MessageWindow.h"
#include "platform/WindowMessages.h"
#include "tests/support/OtherUser.h"
#include "tests/support/RawEndpoint.h"

namespace tavu::platform {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

const std::string CLASS = "TAVU_TEST_WINDOW";

std::string classFolder() { return std::string(getenv("XDG_RUNTIME_DIR")) + "/tavu/" + CLASS; }

mode_t modeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// A procedure that answers wParam + 1 and remembers the numbers it saw.
class Recorder {
 public:
  MessageWindow::Procedure procedure() {
    return [this](MessageWindow&, const WindowMessage& message) {
      std::lock_guard lock(mutex_);
      numbers_.push_back(message.number);
      return static_cast<int32_t>(message.wParam + 1);
    };
  }
  std::vector<uint32_t> numbers() {
    std::lock_guard lock(mutex_);
    return numbers_;
  }

 private:
  std::mutex mutex_;
  std::vector<uint32_t> numbers_;
};

// A child process that owns a window until it gets WM_CLOSE; message 77
// makes it vanish on the spot, without answering.
class WindowProcess {
 public:
  WindowProcess() {
    int ready[2];
    EXPECT_EQ(pipe(ready), 0);
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      auto window = MessageWindow::create(CLASS, [](MessageWindow& self, const WindowMessage& message) {
        if (message.number == 77) _exit(3);
        if (message.number == WM_CLOSE) self.destroy();
        return static_cast<int32_t>(message.wParam * 2);
      });
      const char state = window ? 'y' : 'n';
      [[maybe_unused]] const ssize_t written = write(ready[1], &state, 1);
      if (window) window->waitUntilDestroyed();
      _exit(window ? 0 : 1);
    }
    close(ready[1]);
    char state = 0;
    EXPECT_EQ(read(ready[0], &state, 1), 1);
    EXPECT_EQ(state, 'y');
    close(ready[0]);
  }
  ~WindowProcess() {
    if (pid_ > 0 && exitStatus() < 0) kill(pid_, SIGKILL);
  }
  int32_t pid() const { return pid_; }
  // Waits for the child to end: its exit status.
  int exitStatus() {
    if (status_ < 0 && pid_ > 0) {
      int status = 0;
      if (waitpid(pid_, &status, 0) == pid_) status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }
    return status_;
  }

 private:
  pid_t pid_ = -1;
  int status_ = -1;
};

int connectRaw(int32_t processId) { return test::connectRaw(CLASS, processId); }
bool answersRawPacket(int32_t processId, const std::vector<char>& bytes) {
  return test::answersPacket(CLASS, processId, bytes);
}

// A window of this process whose procedure records what it sees.
class RecordedWindowTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(window); }
  int32_t id() const { return window->address().processId; }

  Recorder recorder;
  std::unique_ptr<MessageWindow> window = MessageWindow::create(CLASS, recorder.procedure());
};

TEST_F(RecordedWindowTest, AnswersSentMessagesAndSeesCreationAndDestructionFirstAndLast) {
  const auto found = findWindow(CLASS);
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, window->address());
  EXPECT_EQ(found->processId, getpid());
  EXPECT_TRUE(isWindow(*found));
  EXPECT_EQ(sendMessage(*found, {WM_USER + 3, 41, 0}), 42);
  EXPECT_EQ(modeOf(classFolder()), 0700u);
  EXPECT_EQ(modeOf(classFolder() + "/" + std::to_string(getpid()) + ".sock") & 0777, 0600u);

  window->destroy();
  window->waitUntilDestroyed();
  EXPECT_FALSE(isWindow(*found));
  EXPECT_FALSE(findWindow(CLASS));
  EXPECT_EQ(sendMessage(*found, {WM_USER + 3, 1, 0}), std::nullopt);
  EXPECT_FALSE(postMessage(*found, {WM_USER + 3, 1, 0}));
  EXPECT_THAT(recorder.numbers(), ElementsAre(WM_CREATE, WM_USER + 3, WM_DESTROY));
}

TEST(MessageWindow, RefusesUnsafeClassNamesAndASecondWindowOfAClass) {
  for (const std::string name : {"", ".", "..", "../escape", "a/b"}) {
    std::string error;
    EXPECT_FALSE(MessageWindow::create(name, Recorder().procedure(), &error)) << name;
    EXPECT_FALSE(error.empty());
  }
  Recorder recorder;
  auto first = MessageWindow::create(CLASS, recorder.procedure());
  ASSERT_TRUE(first);
  EXPECT_FALSE(MessageWindow::create(CLASS, recorder.procedure()));
  EXPECT_TRUE(isWindow(first->address()));
}

TEST(MessageWindow, ServesAnotherProcessUntilItIsClosed) {
  WindowProcess child;
  const auto window = findWindow(CLASS);
  ASSERT_TRUE(window);
  EXPECT_EQ(window->processId, child.pid());
  EXPECT_EQ(sendMessage(*window, {WM_USER + 1, 21, 0}), 42);
  EXPECT_TRUE(postMessage(*window, {WM_CLOSE, 0, 0}));
  EXPECT_EQ(child.exitStatus(), 0);
  EXPECT_FALSE(findWindow(CLASS));
}

TEST(MessageWindow, ASenderLearnsWhenTheWindowVanishesBeforeItAnswers) {
  WindowProcess child;
  const auto window = findWindow(CLASS);
  ASSERT_TRUE(window);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(sendMessage(*window, {77, 0, 0}), std::nullopt);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_EQ(child.exitStatus(), 3);
  // Its endpoint is left behind; looking up the class clears it away.
  EXPECT_FALSE(isWindow(*window));
  EXPECT_FALSE(findWindow(CLASS));
  EXPECT_NE(access((classFolder() + "/" + std::to_string(child.pid()) + ".sock").c_str(), F_OK), 0);
}

TEST(MessageWindow, SerialisesConcurrentSenders) {
  std::atomic<int> inside{0};
  std::atomic<int> mostInside{0};
  auto window = MessageWindow::create(CLASS, [&](MessageWindow&, const WindowMessage& message) {
    const int now = ++inside;
    mostInside = std::max(mostInside.load(), now);
    std::this_thread::yield();
    --inside;
    return static_cast<int32_t>(message.wParam + 1);
  });
  ASSERT_TRUE(window);
  std::atomic<int> wrong{0};
  std::vector<std::thread> senders;
  for (uint32_t thread = 0; thread < 8; ++thread) {
    senders.emplace_back([&, thread] {
      for (uint32_t i = 0; i < 200; ++i) {
        const uint32_t value = thread * 1000 + i;
        if (sendMessage(window->address(), {WM_USER, value, 0}) != static_cast<int32_t>(value + 1)) ++wrong;
      }
    });
  }
  for (std::thread& sender : senders) sender.join();
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(mostInside, 1);
}

TEST(MessageWindow, DispatchesSentMessagesBeforePostedOnesAlreadyQueued) {
  std::mutex mutex;
  std::condition_variable changed;
  bool blocking = false;
  bool released = false;
  std::vector<uint32_t> order;
  auto window = MessageWindow::create(CLASS, [&](MessageWindow&, const WindowMessage& message) {
    std::unique_lock lock(mutex);
    if (message.number < WM_USER) return 0;
    order.push_back(message.number);
    changed.notify_all();
    if (message.number == WM_USER) {
      blocking = true;
      changed.wait(lock, [&] { return released; });
    }
    return 0;
  });
  ASSERT_TRUE(window);
  const WindowAddress address = window->address();
  ASSERT_TRUE(postMessage(address, {WM_USER, 0, 0}));
  {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return blocking; });
  }
  // All of these wait while the window is busy: the sent one is on its way
  // before the window looks again.
  for (uint32_t posted = 1; posted <= 3; ++posted) ASSERT_TRUE(postMessage(address, {WM_USER + posted, 0, 0}));
  const int sender = connectRaw(address.processId);
  ASSERT_GE(sender, 0);
  const std::vector<char> request = test::requestFrame(WM_USER + 100);
  ASSERT_EQ(send(sender, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
  {
    std::lock_guard lock(mutex);
    released = true;
    changed.notify_all();
  }
  char reply[16];
  EXPECT_GT(recv(sender, reply, sizeof(reply), 0), 0);
  close(sender);
  std::unique_lock lock(mutex);
  changed.wait(lock, [&] { return order.size() >= 5; });
  EXPECT_THAT(order, ElementsAre(WM_USER, WM_USER + 100, WM_USER + 1, WM_USER + 2, WM_USER + 3));
}

TEST(MessageWindow, AModalLoopKeepsServing) {
  std::atomic<bool> done{false};
  auto window = MessageWindow::create(CLASS, [&](MessageWindow& self, const WindowMessage& message) {
    if (message.number == WM_USER) self.serveUntil([&] { return done.load(); });
    return static_cast<int32_t>(message.wParam);
  });
  ASSERT_TRUE(window);
  ASSERT_TRUE(postMessage(window->address(), {WM_USER, 0, 0}));
  EXPECT_EQ(sendMessage(window->address(), {WM_USER + 1, 5, 0}), 5);
  done = true;
  window->wake();
  EXPECT_EQ(sendMessage(window->address(), {WM_USER + 1, 6, 0}), 6);
}

TEST_F(RecordedWindowTest, DropsMalformedPacketsAndKeepsServing) {
  std::vector<char> longer = test::requestFrame(WM_USER);
  longer.push_back(0);
  const std::vector<std::vector<char>> malformed = {
      {},                                                  // empty
      {'a', 'b', 'c'},                                     // short
      test::requestFrame(WM_USER, 0, test::FRAME_SENT, 0x12345678),  // wrong magic
      test::requestFrame(WM_USER, 0, 9),                   // neither sent nor posted
      longer,                                              // one byte too many
      std::vector<char>(100000, 'x'),                      // oversized
  };
  for (const auto& bytes : malformed) EXPECT_FALSE(answersRawPacket(id(), bytes)) << bytes.size();
  EXPECT_TRUE(answersRawPacket(id(), test::requestFrame(WM_USER + 9)));
  EXPECT_THAT(recorder.numbers(), ElementsAre(WM_CREATE, WM_USER + 9));
}

TEST_F(RecordedWindowTest, ClientsThatConnectAndSendNothingKeepNoOneElseOut) {
  std::vector<int> idle;
  for (int i = 0; i < 200; ++i) {
    idle.push_back(connectRaw(id()));
    ASSERT_GE(idle.back(), 0) << i;
  }
  EXPECT_EQ(sendMessage(window->address(), {WM_USER, 41, 0}), 42);
  EXPECT_EQ(sendMessage(window->address(), {WM_USER + 1, 1, 0}), 2);
  // Each idle one is let go in the end, the latest too.
  for (const int fd : {idle.front(), idle.back()}) {
    char byte = 0;
    EXPECT_EQ(recv(fd, &byte, 1, 0), 0);
  }
  for (const int fd : idle) close(fd);
  EXPECT_THAT(recorder.numbers(), ElementsAre(WM_CREATE, WM_USER, WM_USER + 1));
}

TEST(MessageWindow, SurvivesClientsThatDieMidRequest) {
  auto window = MessageWindow::create(CLASS, [](MessageWindow&, const WindowMessage& message) {
    // Slow enough that its sender is gone before the answer.
    if (message.number == WM_USER + 1) std::this_thread::sleep_for(100ms);
    return static_cast<int32_t>(message.wParam + 1);
  });
  ASSERT_TRUE(window);
  for (const bool sendFirst : {false, true}) {
    const pid_t child = fork();
    if (child == 0) {
      const int fd = connectRaw(window->address().processId);
      const std::vector<char> bytes = test::requestFrame(WM_USER + 1);
      if (sendFirst) send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      _exit(0);
    }
    waitpid(child, nullptr, 0);
  }
  EXPECT_EQ(sendMessage(window->address(), {WM_USER + 2, 1, 0}), 2);
}

TEST_F(RecordedWindowTest, AnotherUserCannotReachTheWindow) {
  // Kept out by the private folders.
  const auto stranger = test::runAsOtherUser([&] {
    const bool reached = findWindow(CLASS) || connectRaw(id()) >= 0;
    return reached ? 1 : 0;
  });
  if (!stranger) GTEST_SKIP() << "switching users needs root";
  EXPECT_EQ(*stranger, 0);
  // Past the folders, the window itself checks who is calling.
  const auto intruder = test::runAsOtherUser(
      [&] { return answersRawPacket(id(), test::requestFrame(WM_USER + 5)) ? 1 : 0; }, true);
  EXPECT_EQ(intruder, 0);
  EXPECT_THAT(recorder.numbers(), ElementsAre(WM_CREATE));
}

TEST(MessageWindow, IgnoresAWindowOfAnotherUser) {
  int ready[2], finish[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(finish), 0);
  ASSERT_TRUE(makePrivateFolder(std::string(getenv("XDG_RUNTIME_DIR")) + "/tavu"));
  ASSERT_TRUE(makePrivateFolder(classFolder()));
  // It manages to listen in our folder, but it does not run as us.
  const auto impostor = test::startAsOtherUser(
      [&] {
        const std::string path = classFolder() + "/" + std::to_string(getpid()) + ".sock";
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, path.c_str());
        const int fd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
        const bool listening =
            bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 && listen(fd, 8) == 0;
        const char state = listening ? 'y' : 'n';
        [[maybe_unused]] const ssize_t written = write(ready[1], &state, 1);
        char done;
        [[maybe_unused]] const ssize_t received = read(finish[0], &done, 1);
        return 0;
      },
      true);
  if (!impostor) GTEST_SKIP() << "switching users needs root";
  char state = 0;
  ASSERT_EQ(read(ready[0], &state, 1), 1);
  ASSERT_EQ(state, 'y');
  EXPECT_FALSE(findWindow(CLASS));
  EXPECT_EQ(sendMessage({CLASS, *impostor}, {WM_USER, 0, 0}), std::nullopt);
  EXPECT_FALSE(postMessage({CLASS, *impostor}, {WM_USER, 0, 0}));
  ASSERT_EQ(write(finish[1], "x", 1), 1);
  EXPECT_EQ(test::waitForChild(*impostor), 0);
  for (const int fd : {ready[0], ready[1], finish[0], finish[1]}) close(fd);
}

}  // namespace
}  // namespace tavu::platform
