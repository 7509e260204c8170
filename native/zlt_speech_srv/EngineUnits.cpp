#include "native/zlt_speech_srv/EngineUnits.h"

#include <algorithm>

namespace tavu::speech_server::units {

int32_t limitSpeed(int32_t speed) { return std::clamp(speed, MIN_SPEED, MAX_SPEED); }

uint16_t limitPitch(uint16_t pitch) { return std::min(pitch, MAX_PITCH); }

int espeakRate(int32_t speed) { return limitSpeed(speed); }

int espeakPitch(uint16_t pitch) { return limitPitch(pitch) / 4; }

int espeakVolume(uint32_t volume) {
  const uint32_t louder = std::max(volume & 0xFFFF, volume >> 16);
  return static_cast<int>((louder * 100 + 0xFFFF / 2) / 0xFFFF);
}

}  // namespace tavu::speech_server::units
