#pragma once

namespace tavu::zlt_braille {

// Appends one formatted text (at most 1024 characters) to the log file
// shared with the launcher; a line that cannot be written is lost.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace tavu::zlt_braille
