#pragma once

#include <QString>
#include <QStringList>

namespace tavu {

// Runs an external program by its full path with an argument list; no
// shell is involved and nothing is split at blanks.
class Exec {
 public:
  // printOutput: prints every output line as ": " + line until the output
  //   ends, then waits for the program and fails on a non-zero exit code.
  // wait (without printOutput): waits for the program; fails on a non-zero
  //   exit code. Its output is discarded, so it never blocks on a full pipe.
  // Neither: starts the program and returns at once.
  // False when the program cannot be started.
  static bool exec(const QString& program, const QStringList& arguments, bool printOutput, bool wait);

  // The command as the trace lines show it.
  static QString commandText(const QString& program, const QStringList& arguments);
};

}  // namespace tavu
