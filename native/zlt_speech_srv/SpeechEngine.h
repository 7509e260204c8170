#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavu::speech_server {

// One voice of the engine's voice table.
struct VoiceRecord {
  std::string modeName;
  std::string identifier;
};

// The text-to-speech engine the server owns. Pitch, speed and volume are
// in the engine's own units (EngineUnits.h). Called from the server's
// window thread only.
class SpeechEngine {
 public:
  virtual ~SpeechEngine() = default;

  // The engine's voices in the engine's order; empty when the engine
  // cannot be started.
  virtual std::vector<VoiceRecord> voices() = 0;
  // Makes the voice the speaking one; false when the engine cannot.
  virtual bool selectVoice(const VoiceRecord& voice) = 0;
  // Lets go of the speaking voice: speech stops, volume goes back to full.
  virtual void releaseVoice() = 0;
  // Hands a text over for asynchronous speaking; false when the engine
  // failed.
  virtual bool speak(std::u16string_view text) = 0;
  // Stops the current utterance and discards the queued ones.
  virtual void stop() = 0;

  virtual void setPitch(uint16_t pitch) = 0;
  virtual uint16_t pitch() const = 0;
  virtual void setSpeed(int32_t speed) = 0;
  virtual int32_t speed() const = 0;
  virtual void setVolume(uint32_t volume) = 0;
  virtual uint32_t volume() const = 0;

  // The engine's name and version, for its dialogs.
  virtual std::string version() const = 0;
};

}  // namespace tavu::speech_server
