#include "setup/SetupLog.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include "platform/LogFile.h"

namespace tavu::setup {

SetupLog::SetupLog() : path_(QString::fromStdString(platform::logFilePath(FILE_NAME))) {}

SetupLog::SetupLog(const QString& path) : path_(path) {}

void SetupLog::restart() {
  if (!path_.isEmpty()) unlink(QFile::encodeName(path_).constData());
}

void SetupLog::write(const QString& text) { platform::appendToFile(path_.toStdString(), text.toStdString()); }

void SetupLog::writeFailure(const QString& message, int error) {
  write(QString::fromStdString(platform::systemErrorText(message.toStdString(), error)) + "\n");
}

bool SetupLog::exists(const QString& path) {
  write(QStringLiteral("Exists(%1){").arg(path));
  struct stat info {};
  const bool found = lstat(QFile::encodeName(path).constData(), &info) == 0;
  write(found ? QStringLiteral(" -> yes}\n") : QStringLiteral("-> no}\n"));
  return found;
}

}  // namespace tavu::setup
