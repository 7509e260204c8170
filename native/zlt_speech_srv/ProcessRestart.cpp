#include "native/zlt_speech_srv/ProcessRestart.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "platform/Folders.h"

extern char** environ;

namespace tavu::speech_server {

namespace {

// Filled before any restart can happen: the signal handler may not allocate.
char programPath[4096];
std::atomic<bool> restarted{false};

constexpr int FATAL_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Only async-signal-safe calls: this also runs in the signal handler.
void restartNow() {
  if (restarted.exchange(true)) return;
  const timespec oneSecond{1, 0};
  nanosleep(&oneSecond, nullptr);
  char* const arguments[] = {programPath, nullptr};
  if (vfork() == 0) {
    execve(programPath, arguments, environ);
    _exit(127);
  }
  _exit(255);
}

void onFatalSignal(int number) {
  restartNow();
  // A restart was already under way: end as the signal would have.
  signal(number, SIG_DFL);
  raise(number);
}

}  // namespace

void ProcessRestart::prepare() {
  const std::string path = platform::executablePath();
  if (path.size() < sizeof(programPath)) std::memcpy(programPath, path.c_str(), path.size() + 1);
}

void ProcessRestart::guardFatalSignals() {
  struct sigaction action {};
  action.sa_handler = onFatalSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_NODEFER;
  for (const int number : FATAL_SIGNALS) sigaction(number, &action, nullptr);
}

void ProcessRestart::restart() { restartNow(); }

}  // namespace tavu::speech_server
