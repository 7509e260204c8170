#include "tests/support/RawEndpoint.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace tavu::test {

int connectRaw(const std::string& windowClass, int32_t processId) {
  const std::string path =
      std::string(std::getenv("XDG_RUNTIME_DIR")) + "/tavu/" + windowClass + "/" + std::to_string(processId) + ".sock";
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof(address.sun_path)) return -1;
  std::strcpy(address.sun_path, path.c_str());
  const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

std::vector<char> requestFrame(uint32_t number, uint32_t wParam, uint32_t delivery, uint32_t magic) {
  const uint32_t words[] = {magic, delivery, number, wParam, 0};
  std::vector<char> bytes(sizeof(words));
  std::memcpy(bytes.data(), words, sizeof(words));
  return bytes;
}

bool answersPacket(const std::string& windowClass, int32_t processId, const std::vector<char>& bytes) {
  const int fd = connectRaw(windowClass, processId);
  if (fd < 0) return false;
  send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  timeval timeout{3, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
  char reply[64];
  const ssize_t received = recv(fd, reply, sizeof(reply), 0);
  close(fd);
  return received > 0;
}

}  // namespace tavu::test
