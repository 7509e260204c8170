#include "platform/MessageWindow.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/MessageEndpoint.h"

namespace tavu::platform {

namespace {

using namespace endpoint;

// Connections that have not yet delivered their request: at most this many,
// each for at most this long, so idle or broken clients cannot pile up.
// Connections are kept in the order they came.
constexpr size_t MAX_WAITING_CONNECTIONS = 64;
constexpr auto REQUEST_TIMEOUT = std::chrono::seconds(2);

bool fail(std::string* error, const std::string& reason) {
  if (error) *error = reason;
  return false;
}

// A listening socket at path: bound under a temporary name and renamed into
// place once it listens, so a visible endpoint always answers. -1 on failure.
int listenAt(const std::string& folder, const std::string& path, std::string* error) {
  const std::string temporary = folder + "/" + std::to_string(getpid()) + ".new";
  const auto address = socketAddress(temporary);
  if (!address) {
    fail(error, "endpoint path too long: " + path);
    return -1;
  }
  const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    fail(error, std::string("socket: ") + std::strerror(errno));
    return -1;
  }
  unlink(temporary.c_str());
  if (bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) != 0 ||
      chmod(temporary.c_str(), 0600) != 0 || listen(fd, SOMAXCONN) != 0 ||
      rename(temporary.c_str(), path.c_str()) != 0) {
    fail(error, "cannot listen at " + path + ": " + std::strerror(errno));
    unlink(temporary.c_str());
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::unique_ptr<MessageWindow> MessageWindow::create(const std::string& windowClass, Procedure procedure,
                                                     std::string* error) {
  const std::string folder = classFolder(windowClass);
  if (folder.empty()) {
    fail(error, "no private endpoint folder for window class " + windowClass);
    return nullptr;
  }
  const WindowAddress address{windowClass, static_cast<int32_t>(getpid())};
  if (isWindow(address)) {
    fail(error, "this process already has a window of class " + windowClass);
    return nullptr;
  }
  const std::string path = socketPath(folder, address.processId);
  const int listenFd = listenAt(folder, path, error);
  if (listenFd < 0) return nullptr;
  const int wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wakeFd < 0) {
    fail(error, std::string("eventfd: ") + std::strerror(errno));
    unlink(path.c_str());
    close(listenFd);
    return nullptr;
  }
  std::unique_ptr<MessageWindow> window(
      new MessageWindow(address, path, listenFd, wakeFd, std::move(procedure)));
  window->thread_ = std::thread(&MessageWindow::run, window.get());
  return window;
}

MessageWindow::MessageWindow(WindowAddress address, std::string path, int listenFd, int wakeFd,
                             Procedure procedure)
    : address_(std::move(address)),
      path_(std::move(path)),
      listenFd_(listenFd),
      wakeFd_(wakeFd),
      procedure_(std::move(procedure)) {}

MessageWindow::~MessageWindow() {
  destroy();
  if (thread_.joinable()) thread_.join();
  close(wakeFd_);
}

void MessageWindow::destroy() {
  if (destroyed_.exchange(true)) return;
  unlink(path_.c_str());
  wake();
}

void MessageWindow::wake() {
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof(one));
}

void MessageWindow::waitUntilDestroyed() {
  std::unique_lock lock(finishedMutex_);
  finishedChanged_.wait(lock, [this] { return finished_; });
}

void MessageWindow::run() {
  callProcedure({WM_CREATE, 0, 0});
  serveUntil([] { return false; });
  close(listenFd_);
  listenFd_ = -1;
  dropEverything();
  callProcedure({WM_DESTROY, 0, 0});
  std::lock_guard lock(finishedMutex_);
  finished_ = true;
  finishedChanged_.notify_all();
}

void MessageWindow::serveUntil(const std::function<bool()>& done) {
  while (!destroyed_ && !done()) {
    collect(sent_.empty() && posted_.empty() ? pollTimeout() : 0);
    if (destroyed_) break;
    if (!sent_.empty()) {
      dispatchSent();
    } else if (!posted_.empty()) {
      dispatchPosted();
    }
  }
}

void MessageWindow::collect(int timeoutMs) {
  std::vector<pollfd> polled{{wakeFd_, POLLIN, 0}, {listenFd_, POLLIN, 0}};
  for (const Connection& connection : connections_) polled.push_back({connection.fd, POLLIN, 0});
  int ready;
  do {
    ready = poll(polled.data(), polled.size(), timeoutMs);
  } while (ready < 0 && errno == EINTR);
  if (ready < 0) return;
  if (polled[0].revents & POLLIN) {
    uint64_t count;
    [[maybe_unused]] const ssize_t drained = read(wakeFd_, &count, sizeof(count));
  }
  std::vector<Connection> waiting;
  const Clock::time_point now = Clock::now();
  for (size_t i = 0; i < connections_.size(); ++i) {
    const Connection& connection = connections_[i];
    if (polled[i + 2].revents != 0) {
      if (readRequest(connection)) waiting.push_back(connection);
    } else if (connection.deadline <= now) {
      close(connection.fd);
    } else {
      waiting.push_back(connection);
    }
  }
  connections_ = std::move(waiting);
  if (polled[1].revents & POLLIN) acceptConnections();
}

void MessageWindow::acceptConnections() {
  for (;;) {
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;
    }
    if (!peerIsSameUser(fd)) {
      close(fd);
      continue;
    }
    const Connection connection{fd, Clock::now() + REQUEST_TIMEOUT};
    // The request usually came with the connection.
    if (readRequest(connection)) keepWaiting(connection);
  }
}

// Room for a new connection goes before the one that has waited longest:
// clients that connect and send nothing never keep the next one out.
void MessageWindow::keepWaiting(const Connection& connection) {
  if (connections_.size() >= MAX_WAITING_CONNECTIONS) {
    close(connections_.front().fd);
    connections_.erase(connections_.begin());
  }
  connections_.push_back(connection);
}

// Takes the request off a connection; true while the connection is still
// waiting for its request. Anything but one well-formed frame is dropped
// together with its connection.
bool MessageWindow::readRequest(const Connection& connection) {
  RequestFrame frame{};
  ssize_t received;
  do {
    received = recv(connection.fd, &frame, sizeof(frame), MSG_DONTWAIT | MSG_TRUNC);
  } while (received < 0 && errno == EINTR);
  if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
  const bool wellFormed = received == static_cast<ssize_t>(sizeof(frame)) && frame.magic == FRAME_MAGIC;
  const WindowMessage message{frame.number, frame.wParam, frame.lParam};
  if (wellFormed && frame.delivery == static_cast<uint32_t>(Delivery::SENT)) {
    sent_.push_back({connection.fd, message});
    return false;
  }
  if (wellFormed && frame.delivery == static_cast<uint32_t>(Delivery::POSTED)) posted_.push_back(message);
  close(connection.fd);
  return false;
}

void MessageWindow::dispatchSent() {
  const SentMessage sent = sent_.front();
  sent_.pop_front();
  const ReplyFrame reply{FRAME_MAGIC, callProcedure(sent.message)};
  // A sender that has gone meanwhile simply gets nothing.
  sendPacket(sent.fd, &reply, sizeof(reply));
  close(sent.fd);
}

void MessageWindow::dispatchPosted() {
  const WindowMessage message = posted_.front();
  posted_.pop_front();
  callProcedure(message);
}

int32_t MessageWindow::callProcedure(const WindowMessage& message) {
  try {
    return procedure_(*this, message);
  } catch (...) {
    // The window keeps serving; the message is answered with 0.
    return 0;
  }
}

int MessageWindow::pollTimeout() const {
  if (connections_.empty()) return -1;
  Clock::time_point earliest = connections_.front().deadline;
  for (const Connection& connection : connections_) earliest = std::min(earliest, connection.deadline);
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(earliest - Clock::now()).count();
  return static_cast<int>(std::max<decltype(left)>(left, 0));
}

void MessageWindow::dropEverything() {
  for (const Connection& connection : connections_) close(connection.fd);
  for (const SentMessage& sent : sent_) close(sent.fd);
  connections_.clear();
  sent_.clear();
  posted_.clear();
}

}  // namespace tavu::platform
