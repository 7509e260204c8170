#include "platform/MessageEndpoint.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Folders.h"

namespace tavu::platform::endpoint {

namespace {

bool isPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace

std::string classFolder(const std::string& windowClass) {
  if (!isPlainFileName(windowClass)) return {};
  const std::string tavu = tavuRuntimeFolder();
  if (tavu.empty()) return {};
  const std::string folder = tavu + "/" + windowClass;
  return makePrivateFolder(folder) ? folder : std::string();
}

std::string socketPath(const std::string& folder, int32_t processId) {
  return folder + "/" + std::to_string(processId) + ".sock";
}

std::optional<sockaddr_un> socketAddress(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof(address.sun_path)) return std::nullopt;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

bool peerIsSameUser(int fd) {
  ucred peer{};
  socklen_t length = sizeof(peer);
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && length == sizeof(peer) &&
         peer.uid == geteuid();
}

int connectTo(const WindowAddress& window) {
  const std::string folder = classFolder(window.windowClass);
  if (folder.empty() || window.processId <= 0) {
    errno = ENOENT;
    return -1;
  }
  const auto address = socketAddress(socketPath(folder, window.processId));
  if (!address) {
    errno = ENAMETOOLONG;
    return -1;
  }
  const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  int result;
  do {
    result = connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address));
  } while (result != 0 && errno == EINTR);
  if (result != 0 || !peerIsSameUser(fd)) {
    const int error = result != 0 ? errno : EACCES;
    close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

bool sendPacket(int fd, const void* data, size_t size) {
  ssize_t sent;
  do {
    sent = send(fd, data, size, MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  return sent == static_cast<ssize_t>(size);
}

}  // namespace tavu::platform::endpoint
