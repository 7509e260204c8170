// MtCalibHid: the touch pad's own calibration, which the viewer runs for
// the initial set-up. It runs xinput_calibrator, found on PATH, with this
// program's arguments, and ends with its exit status; when the calibrator
// is not installed it says so plainly and ends with 127.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

extern char** environ;

namespace {

constexpr const char* CALIBRATOR = "xinput_calibrator";
constexpr int NOT_FOUND = 127;

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> arguments{const_cast<char*>(CALIBRATOR)};
  for (int i = 1; i < argc; ++i) arguments.push_back(argv[i]);
  arguments.push_back(nullptr);
  pid_t child = 0;
  const int failure = posix_spawnp(&child, CALIBRATOR, nullptr, nullptr, arguments.data(), environ);
  if (failure != 0) {
    std::fprintf(stderr, "MtCalibHid: cannot run %s (%s); install the package xinput-calibrator.\n", CALIBRATOR,
                 std::strerror(failure));
    return NOT_FOUND;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return NOT_FOUND;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}
