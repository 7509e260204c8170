#include "native/zlt_speech_srv/ProcessRestart.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/Folders.h"

extern char** environ;

namespace tavu::speech_server {

namespace {

// Filled before any restart can happen: the signal handler may not allocate.
char programPath[4096];
std::atomic<bool> restarted{false};

struct FatalSignal {
  int number;
  const char* record;
};

constexpr FatalSignal FATAL_SIGNALS[] = {
    {SIGSEGV, "zlt_speech_srv: fatal signal SIGSEGV, restarting\n"},
    {SIGBUS, "zlt_speech_srv: fatal signal SIGBUS, restarting\n"},
    {SIGFPE, "zlt_speech_srv: fatal signal SIGFPE, restarting\n"},
    {SIGILL, "zlt_speech_srv: fatal signal SIGILL, restarting\n"},
    {SIGABRT, "zlt_speech_srv: fatal signal SIGABRT, restarting\n"},
};

// Everything from here to the handler runs inside a signal handler too:
// only async-signal-safe calls.

void writeAll(const char* text) {
  size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t written = write(STDERR_FILENO, text, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text += written;
    left -= static_cast<size_t>(written);
  }
}

// A child that waits a second and becomes the new server; false when this
// process already began a restart.
bool startNewServer() {
  if (restarted.exchange(true)) return false;
  if (_Fork() != 0) return true;
  // The handler's blocked signal must not stay blocked in the new server.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  const timespec oneSecond{1, 0};
  nanosleep(&oneSecond, nullptr);
  char* const arguments[] = {programPath, nullptr};
  execve(programPath, arguments, environ);
  _exit(127);
}

void onFatalSignal(int number) {
  const int savedErrno = errno;
  for (const FatalSignal& each : FATAL_SIGNALS)
    if (each.number == number) writeAll(each.record);
  startNewServer();
  // The handler is gone (SA_RESETHAND) and the signal blocked while it
  // runs: on return the signal ends the process as it would have, with a
  // core dump where the system keeps them.
  errno = savedErrno;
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
  action.sa_flags = SA_RESETHAND;
  for (const FatalSignal& each : FATAL_SIGNALS) sigaction(each.number, &action, nullptr);
}

void ProcessRestart::restart() {
  if (startNewServer()) _exit(255);
}

}  // namespace tavu::speech_server
