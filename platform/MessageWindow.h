#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/WindowMessages.h"

namespace tavu::platform {

// A hidden window of a class: the endpoint that other processes of this
// user find, send to and post to, and the one thread that runs its window
// procedure. That thread passes WM_CREATE first, then every message in
// turn (sent ones before posted ones already queued), and WM_DESTROY last.
class MessageWindow {
 public:
  // Gets the window it runs for, so it can run a modal loop in it.
  using Procedure = std::function<int32_t(MessageWindow&, const WindowMessage&)>;

  // Creates the endpoint, so the window can be found when this returns,
  // and starts its thread. Null with error set when it cannot be created
  // (an invalid class name, an unsafe folder, a window of that class
  // already in this process).
  static std::unique_ptr<MessageWindow> create(const std::string& windowClass, Procedure procedure,
                                               std::string* error = nullptr);

  // Destroys the window and waits for its thread; not on that thread.
  ~MessageWindow();

  MessageWindow(const MessageWindow&) = delete;
  MessageWindow& operator=(const MessageWindow&) = delete;

  // From any thread: the endpoint disappears at once; the window's thread
  // answers the message it is handling, drops what is still queued, passes
  // WM_DESTROY and ends.
  void destroy();
  bool isDestroyed() const { return destroyed_; }

  // On the window's thread, inside the procedure: a modal loop that goes on
  // serving messages until done() holds or the window is destroyed. wake()
  // makes the loop look at done() again.
  void serveUntil(const std::function<bool()>& done);
  void wake();

  // Blocks until the window's thread has passed WM_DESTROY.
  void waitUntilDestroyed();

  const WindowAddress& address() const { return address_; }

 private:
  using Clock = std::chrono::steady_clock;
  struct Connection {
    int fd;
    Clock::time_point deadline;
  };
  struct SentMessage {
    int fd;
    WindowMessage message;
  };

  MessageWindow(WindowAddress address, std::string path, int listenFd, int wakeFd, Procedure procedure);

  void run();
  void collect(int timeoutMs);
  void acceptConnections();
  void keepWaiting(const Connection& connection);
  bool readRequest(const Connection& connection);
  void dispatchSent();
  void dispatchPosted();
  int32_t callProcedure(const WindowMessage& message);
  int pollTimeout() const;
  void dropEverything();

  const WindowAddress address_;
  const std::string path_;
  int listenFd_;
  const int wakeFd_;
  const Procedure procedure_;
  std::atomic<bool> destroyed_{false};

  // Touched by the window's thread only.
  std::vector<Connection> connections_;
  std::deque<SentMessage> sent_;
  std::deque<WindowMessage> posted_;

  std::mutex finishedMutex_;
  std::condition_variable finishedChanged_;
  bool finished_ = false;
  std::thread thread_;
};

}  // namespace tavu::platform
