#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace tavu::platform {

// Starts program (a full path) with arguments, without a shell; the child
// gets none of this process's open files beyond the standard three, nor
// its signal mask and handlers. environment: "NAME=value" entries, or this
// process's own environment when null. 0, or the error number of a failed
// start.
int spawnProcess(pid_t* pid, const std::string& program, const std::vector<std::string>& arguments,
                 const std::vector<std::string>* environment = nullptr);

// A child's exit code from its wait status: the program's own, or 128 plus
// the signal that ended it.
int exitCodeOf(int status);

}  // namespace tavu::platform
