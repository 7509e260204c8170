#pragma once

namespace tavu::zlt_speech {

// One event of the library: the formatted line (cut to 1023 bytes) is
// appended to NorvaneTAVUSpeech.log in the state folder and repeated on
// standard output; when the log file cannot be written it goes nowhere.
// The formats carry their own line ends.
void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace tavu::zlt_speech
