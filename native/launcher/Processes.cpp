#include "native/launcher/Processes.h"

#include <spawn.h>
#include <sys/wait.h>

#include <QString>
#include <QStringList>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/LogFile.h"
#include "util/Exec.h"

extern char** environ;

namespace tavu::launcher {

namespace {

void logLine(const QString& line) { platform::appendLogLine(LOG_FILE, line.toStdString()); }

QString commandText(const std::string& program, const std::vector<std::string>& arguments) {
  QStringList words;
  for (const std::string& argument : arguments) words.append(QString::fromStdString(argument));
  return Exec::commandText(QString::fromStdString(program), words);
}

void logStartFailure(int error) {
  logLine(QString::asprintf("%s%s[error#:%ld]", "CreateProcess failed. Reason: ", std::strerror(error),
                            static_cast<long>(error)));
}

// The child gets the environment, but none of the launcher's open files
// beyond the standard three, nor its signal mask and handlers.
int spawn(pid_t* pid, const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t signalSet;
  sigemptyset(&signalSet);
  posix_spawnattr_setsigmask(&attributes, &signalSet);
  sigfillset(&signalSet);
  posix_spawnattr_setsigdefault(&attributes, &signalSet);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  const int error = posix_spawn(pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return error;
}

// Starts the program; logs and returns -1 on failure.
pid_t start(const std::string& program, const std::vector<std::string>& arguments) {
  pid_t pid = -1;
  if (const int error = spawn(&pid, program, arguments); error != 0) {
    logStartFailure(error);
    return -1;
  }
  return pid;
}

int exitCodeOf(int status) { return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status); }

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
