#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "native/zlt_speech_srv/ServerHost.h"
#include "native/zlt_speech_srv/ServerSettings.h"
#include "native/zlt_speech_srv/SpeechEngine.h"
#include "platform/SharedMapping.h"
#include "platform/WindowMessages.h"

namespace tavu::speech_server {

// The window procedure of the speech server: owns the voice table, the
// shared mapping and the settings, serves the speech protocol's messages
// and restarts the server when the engine fails. Runs on the window's
// thread only.
class SpeechServer {
 public:
  static constexpr size_t MAX_VOICES = 1000;
  static constexpr size_t MAX_MODE_NAME_LENGTH = 261;

  // Reads the settings file at settingsPath.
  SpeechServer(ServerHost& host, SpeechEngine& engine, std::string settingsPath);

  int32_t handle(const platform::WindowMessage& message);

  // For tests.
  const std::vector<VoiceRecord>& voiceTable() const { return voices_; }
  const VoiceSettings& settings() const { return settings_; }

 private:
  int32_t serve(const platform::WindowMessage& message);
  void create();
  void destroy();
  void enumerateVoices();
  void initVoice(uint32_t index);
  void actOn(RestartChoice choice);
  void say();
  void writeVoiceName(uint32_t index);
  void saveSettings();
  void showEngineDialog(const std::string& title);
  uint32_t voiceCount() const { return static_cast<uint32_t>(voices_.size()); }

  ServerHost& host_;
  SpeechEngine& engine_;
  const std::string settingsPath_;
  VoiceSettings settings_;
  std::vector<VoiceRecord> voices_;
  int32_t currentVoice_ = -1;
  // Whether a voice is selected and speaking; getters answer 0 without.
  bool hasVoice_ = false;
  bool firstInitialisation_ = true;
  std::unique_ptr<platform::SharedMapping> mapping_;
};

}  // namespace tavu::speech_server
