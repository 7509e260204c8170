#pragma once

#include <memory>
#include <string>

#include "native/zlt_speech_srv/EngineUnits.h"
#include "native/zlt_speech_srv/SpeechEngine.h"
#include "native/zlt_speech_srv/WavRecorder.h"

namespace tavu::speech_server {

// espeak-ng, speaking asynchronously to the default sound output, or into
// WAV files of a folder (then no sound device is needed). espeak-ng is one
// per process, so there is at most one of these.
class EspeakEngine : public SpeechEngine {
 public:
  // wavFolder empty: the sound output.
  explicit EspeakEngine(std::string wavFolder);
  ~EspeakEngine() override;

  std::vector<VoiceRecord> voices() override;
  bool selectVoice(const VoiceRecord& voice) override;
  void releaseVoice() override;
  bool speak(std::u16string_view text) override;
  void stop() override;

  void setPitch(uint16_t pitch) override;
  uint16_t pitch() const override { return pitch_; }
  void setSpeed(int32_t speed) override;
  int32_t speed() const override { return speed_; }
  void setVolume(uint32_t volume) override;
  uint32_t volume() const override { return volume_; }

  std::string version() const override;

 private:
  bool start();
  void applyParameters();
  void restoreParameters();

  const std::string wavFolder_;
  bool started_ = false;
  bool startFailed_ = false;
  std::unique_ptr<WavRecorder> recorder_;
  uint16_t pitch_ = 200;
  int32_t speed_ = 150;
  uint32_t volume_ = units::FULL_VOLUME;
};

}  // namespace tavu::speech_server
