#pragma once

#include <cstdint>
#include <string>

namespace tavu::speech_server {

// The server's settings file zlt_speech_srv.ini in the user's config
// folder: section "voice", keys "pitch", "speed" and "index", decimal.
struct VoiceSettings {
  int32_t pitch = 200;
  int32_t speed = 150;
  int32_t index = 0;

  static std::string defaultPath();
  // Section and key names are matched ignoring case; a missing key keeps
  // its default, a value that is not a number reads as 0.
  static VoiceSettings read(const std::string& path);
  // Writes all three keys; false (with error set) when the file could not
  // be written, which leaves it as it was.
  bool write(const std::string& path, std::string* error = nullptr) const;
};

}  // namespace tavu::speech_server
