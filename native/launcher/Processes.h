#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace tavu::launcher {

// The launcher's log, shared with the braille library.
inline constexpr const char* LOG_FILE = "NorvaneTAVUCreator.log";

// Starts program (a full path) with arguments and returns at once; logs the
// start. The process id, or -1 when it cannot be started (logged).
pid_t createProcess(const std::string& program, const std::vector<std::string>& arguments);

// Starts program as createProcess does, for awaitProcessEnd; logs it as a
// program that is run to its end.
pid_t startAwaitedProcess(const std::string& program, const std::vector<std::string>& arguments);

// Whether the child pid has ended; it stays unreaped, for awaitProcessEnd
// to log.
bool hasEnded(pid_t pid);

// Blocks until the process pid ends, reaping and logging any other child
// that ends meanwhile, and logs its exit code: the program's own, or 128
// plus the signal that ended it. -1 when pid is no child of this process.
int awaitProcessEnd(pid_t pid);

}  // namespace tavu::launcher
