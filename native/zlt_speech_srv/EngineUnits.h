#pragma once

#include <cstdint>

// The engine's own units, as the clients and the settings file use them,
// and where they land on espeak-ng's scales. This is the one place that
// maps them.
//
// Speed: words per minute, espeak-ng's own unit, taken as it is and held
//   within espeak-ng's range of 80 to 450. The default 150 (and the main
//   program's 200) are ordinary speaking rates.
// Pitch: 0 to 400, a base pitch in the style of a voice's frequency; it
//   travels as 16 bits. espeak-ng's pitch (0 to 100, normal 50) is a
//   quarter of it, so the default 200 is espeak-ng's normal pitch and the
//   main program's 150 a slightly lower voice.
// Volume: 32 bits, the low word the left and the high word the right
//   channel, each 0 to 0xFFFF; the louder channel sets espeak-ng's volume,
//   0xFFFF becoming 100, its normal full level (above 100 it distorts).
namespace tavu::speech_server::units {

inline constexpr int32_t MIN_SPEED = 80;
inline constexpr int32_t MAX_SPEED = 450;
inline constexpr uint16_t MAX_PITCH = 400;
inline constexpr uint32_t FULL_VOLUME = 0xFFFFFFFF;

// Values outside the engine's range are held at its nearest end.
int32_t limitSpeed(int32_t speed);
uint16_t limitPitch(uint16_t pitch);

int espeakRate(int32_t speed);
int espeakPitch(uint16_t pitch);
int espeakVolume(uint32_t volume);

}  // namespace tavu::speech_server::units
