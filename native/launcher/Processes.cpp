#include "native/launcher/Processes.h"

#include <sys/wait.h>

#include <QString>
#include <QStringList>
#include <cerrno>

#include "platform/LogFile.h"
#include "platform/Spawn.h"
#include "util/Exec.h"

namespace tavu::launcher {

namespace {

using platform::exitCodeOf;

void logLine(const QString& line) { platform::appendLogLine(LOG_FILE, line.toStdString()); }

QString commandText(const std::string& program, const std::vector<std::string>& arguments) {
  QStringList words;
  for (const std::string& argument : arguments) words.append(QString::fromStdString(argument));
  return Exec::commandText(QString::fromStdString(program), words);
}

void logStartFailure(int error) {
  logLine(QString::fromStdString(platform::systemErrorText("CreateProcess failed. Reason: ", error)));
}

// Starts the program; logs and returns -1 on failure.
pid_t start(const std::string& program, const std::vector<std::string>& arguments) {
  pid_t pid = -1;
  if (const int error = platform::spawnProcess(&pid, program, arguments); error != 0) {
    logStartFailure(error);
    return -1;
  }
  return pid;
}

}  // namespace

pid_t createProcess(const std::string& program, const std::vector<std::string>& arguments) {
  logLine("createProcess( " + commandText(program, arguments) + " )");
  const pid_t pid = start(program, arguments);
  if (pid > 0) logLine(QString::asprintf("process started(%x)", static_cast<unsigned>(pid)));
  return pid;
}

pid_t startAwaitedProcess(const std::string& program, const std::vector<std::string>& arguments) {
  logLine("execProcess( " + commandText(program, arguments) + " )");
  const pid_t pid = start(program, arguments);
  if (pid > 0) logLine(QString::asprintf(" result: pi.dwProcessId: %d", static_cast<int>(pid)));
  return pid;
}

bool hasEnded(pid_t pid) {
  siginfo_t info{};
  if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return errno == ECHILD;
  return info.si_pid == pid;
}

int awaitProcessEnd(pid_t pid) {
  int status = 0;
  for (;;) {
    const pid_t ended = waitpid(-1, &status, 0);
    if (ended == pid) break;
    if (ended < 0 && errno != EINTR) return -1;
    // The speech server, say, that could not go on: the log tells.
    if (ended > 0)
      logLine(QString::asprintf("process(%x) finished: %d", static_cast<unsigned>(ended), exitCodeOf(status)));
  }
  const int exitCode = exitCodeOf(status);
  logLine(QString::asprintf(" process finished: %d", exitCode));
  return exitCode;
}

}  // namespace tavu::launcher
