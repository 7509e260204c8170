#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tavu::speech_server {

// Instead of the sound device (ZLT_SPEECH_WAV_DIR): every utterance the
// engine synthesizes becomes <folder>/<pid>-<n>.wav (16-bit mono) with its
// text in <pid>-<n>.txt (UTF-8), and a line
//   <pid>-<n> handed=<ns> first-sample=<ns> samples=<count>
// in <folder>/timing.log, the times on the monotonic clock (first-sample 0
// when there was no sound). An utterance cut short by a stop is written with
// what it had; each file appears whole, through a rename.
class WavRecorder {
 public:
  WavRecorder(std::string folder, int sampleRate);

  // Called just before a text goes to the engine; the utterance's number.
  uint64_t begin(std::u16string_view text);
  // From the engine's thread.
  void addSamples(uint64_t utterance, const int16_t* samples, int count);
  void finish(uint64_t utterance);
  // An utterance the engine refused: no files.
  void forget(uint64_t utterance);
  // Writes every utterance still open (after a stop).
  void finishAll();

 private:
  using Clock = std::chrono::steady_clock;
  struct Utterance {
    std::string text;
    Clock::time_point handed;
    Clock::time_point firstSample;
    std::vector<int16_t> samples;
  };

  void write(uint64_t number, const Utterance& utterance) const;

  const std::string folder_;
  const int sampleRate_;
  const std::string prefix_;
  std::mutex mutex_;
  uint64_t next_ = 1;
  std::map<uint64_t, Utterance> open_;
};

}  // namespace tavu::speech_server
