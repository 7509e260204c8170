#include "util/Exec.h"

#include <QProcess>

#include "util/StandardStreams.h"

namespace tavu {

namespace {

void reportStartFailure(const QString& command, const QString& message) {
  out().println("Error doing exec(" + command + "): " + message);
  out().println("Did you specify the full pathname?");
}

bool endedWithZero(const QProcess& process) {
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void printLine(QByteArray line) {
  while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
  out().println(": " + QString::fromLocal8Bit(line));
}

bool runPrintingOutput(QProcess& process, const QString& command) {
  // Error output joins standard output, so that nothing goes unread.
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start();
  if (!process.waitForStarted(-1)) {
    reportStartFailure(command, process.errorString());
    return false;
  }
  while (process.waitForReadyRead(-1) || process.bytesAvailable() > 0) {
    while (process.canReadLine()) printLine(process.readLine());
    if (process.state() == QProcess::NotRunning) break;
  }
  process.waitForFinished(-1);
  if (process.bytesAvailable() > 0) printLine(process.readAll());
  if (!endedWithZero(process)) {
    out().println("Error executing '" + command + " -- p.exitValue() != 0'.");
    return false;
  }
  return true;
}

bool runWaiting(QProcess& process, const QString& command) {
  out().println(" ");
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  process.start();
  if (!process.waitForStarted(-1)) {
    reportStartFailure(command, process.errorString());
    return false;
  }
  process.waitForFinished(-1);
  if (!endedWithZero(process)) {
    out().println("Error executing '" + command + "'.");
    return false;
  }
  return true;
}

bool startDetached(QProcess& process, const QString& command) {
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  if (!process.startDetached()) {
    reportStartFailure(command, process.errorString());
    return false;
  }
  return true;
}

}  // namespace

QString Exec::commandText(const QString& program, const QStringList& arguments) {
  QStringList words{program};
  for (const QString& argument : arguments)
    words.append(argument.contains(u' ') || argument.isEmpty() ? u'"' + argument + u'"' : argument);
  return words.join(u' ');
}

bool Exec::exec(const QString& program, const QStringList& arguments, bool printOutput, bool wait) {
  const QString command = commandText(program, arguments);
  out().println(QString(46, u'='));
  out().println("Executing '" + command + "'.");
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  if (printOutput) return runPrintingOutput(process, command);
  if (wait) return runWaiting(process, command);
  return startDetached(process, command);
}

}  // namespace tavu
