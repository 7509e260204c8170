#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace tavu::setup {

class SetupLog;

// Runs program (a full path) with arguments to its end, waiting on it
// without polling, and logs the run. environment: "NAME=value" entries, or
// this process's own when null. Its exit code, or -1 when it is missing or
// cannot be started.
int execProcess(SetupLog& log, const QString& program, const QStringList& arguments = {},
                const std::vector<std::string>* environment = nullptr);

}  // namespace tavu::setup
