#pragma once

#include <string>
#include <string_view>

namespace tavu::platform {

// Full path of a log file of the system: <state folder>/<fileName>.
std::string logFilePath(const std::string& fileName);

// Writes all of text to the descriptor; false when it could not.
bool writeToDescriptor(int fd, std::string_view text);

// Appends text to the file at path, opening and closing it for this one write:
// append-only, never through a symbolic link, created mode 0600.
// False when the file could not be opened or written.
bool appendToFile(const std::string& path, std::string_view text);

// A failure with a system error code as the logs write it: the message, the
// system's text for the code, then "[error#:<code>]".
std::string systemErrorText(std::string_view message, int error);

// Appends one line (a line feed is added) to the named log file of the
// state folder.
bool appendLogLine(const std::string& fileName, std::string_view line);

}  // namespace tavu::platform
