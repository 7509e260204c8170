#include "setup/SetupProcess.h"

#include <sys/wait.h>

#include <QFile>
#include <cerrno>

#include "platform/Spawn.h"
#include "setup/SetupLog.h"
#include "util/Exec.h"

namespace tavu::setup {

int execProcess(SetupLog& log, const QString& program, const QStringList& arguments,
                const std::vector<std::string>* environment) {
  const QString command = Exec::commandText(program, arguments);
  log.write(QStringLiteral("execProcess( %1 )\n").arg(command));
  if (!log.exists(program)) {
    log.write(QStringLiteral(" %1 not found\n").arg(program));
    return -1;
  }
  log.write(QStringLiteral("CreateProcess '%1'\n").arg(command));
  std::vector<std::string> words;
  for (const QString& argument : arguments) words.push_back(QFile::encodeName(argument).toStdString());
  pid_t pid = -1;
  if (const int error = platform::spawnProcess(&pid, QFile::encodeName(program).toStdString(), words, environment);
      error != 0) {
    log.writeFailure(QStringLiteral("CreateProcess failed. Reason: "), error);
    return -1;
  }
  log.write(QStringLiteral(" result: pi.dwProcessId: %1\n").arg(pid));
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      log.writeFailure(QStringLiteral("waitpid failed. Reason: "), errno);
      return -1;
    }
  }
  const int exitCode = platform::exitCodeOf(status);
  log.write(QStringLiteral(" process finished: %1\n").arg(exitCode));
  return exitCode;
}

}  // namespace tavu::setup
