#include "tests/support/OtherUser.h"

#include <grp.h>
#include <sys/fsuid.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace tavu::test {

namespace {

constexpr uid_t NOBODY = 65534;

bool becomeOtherUser(bool ourFiles) {
  const uid_t self = geteuid();
  const gid_t group = getegid();
  if (setgroups(0, nullptr) != 0) return false;
  if (setresgid(NOBODY, NOBODY, ourFiles ? group : NOBODY) != 0) return false;
  if (setresuid(NOBODY, NOBODY, ourFiles ? self : NOBODY) != 0) return false;
  if (ourFiles) {
    setfsgid(group);
    setfsuid(self);
  }
  return geteuid() == NOBODY;
}

}  // namespace

std::optional<int> startAsOtherUser(const std::function<int()>& body, bool ourFiles) {
  if (geteuid() != 0) return std::nullopt;
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) _exit(becomeOtherUser(ourFiles) ? body() : 125);
  return child;
}

int waitForChild(int processId) {
  int status = 0;
  while (waitpid(processId, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::optional<int> runAsOtherUser(const std::function<int()>& body, bool ourFiles) {
  const auto child = startAsOtherUser(body, ourFiles);
  if (!child) return std::nullopt;
  return waitForChild(*child);
}

}  // namespace tavu::test
