// MtCalibHid, the touch pad's calibration tool of the installation: runs
// xinput_calibrator with this program's arguments and ends with its status,
// or says plainly that it is missing.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Spawn.h"

namespace {

const char* const CALIBRATOR = "xinput_calibrator";

// The calibrator's full path from PATH, or "".
std::string findCalibrator() {
  const char* path = std::getenv("PATH");
  const std::string folders = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  for (size_t start = 0; start <= folders.size();) {
    const size_t end = std::min(folders.find(':', start), folders.size());
    const std::string folder = folders.substr(start, end - start);
    const std::string candidate = (folder.empty() ? "." : folder) + "/" + CALIBRATOR;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  const std::string calibrator = findCalibrator();
  if (calibrator.empty()) {
    std::fprintf(stderr,
                 "MtCalibHid: %s is not installed; install the Debian package xinput-calibrator "
                 "(sudo apt-get install xinput-calibrator).\n",
                 CALIBRATOR);
    return 1;
  }
  pid_t pid = -1;
  if (const int error = tavu::platform::spawnProcess(&pid, calibrator, std::vector<std::string>(argv + 1, argv + argc));
      error != 0) {
    std::fprintf(stderr, "MtCalibHid: %s cannot be started: %s\n", calibrator.c_str(), std::strerror(error));
    return 1;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return 1;
  return tavu::platform::exitCodeOf(status);
}
