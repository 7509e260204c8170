#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "native/zlt_speech/zlt_speech.h"

namespace tavu::zlt_speech {

// The state of the accessibility hooks. The hooks that watch the desktop
// are not installed yet: starting keeps the main window and the text
// callback and switches speaking on, stopping switches it off.
struct AccessibilityState {
  std::atomic<int32_t> accessibility{0};
  std::atomic<int32_t> roleFlag{1};
  std::atomic<int32_t> stateFlag{1};
  std::atomic<int32_t> functionFlag{1};
  std::atomic<int32_t> valueFlag{1};
  std::atomic<int32_t> speakPrintDialog{0};
  std::atomic<uint64_t> mainWindow{0};
  std::atomic<ZltSpeakCallback> callback{nullptr};

  static AccessibilityState& instance();
};

// The accessibility threads started by Engine.nStartMSAA: each keeps running
// its loop until the next stop, which wakes every one of them.
class AccessibilityThreads {
 public:
  static AccessibilityThreads& instance();

  // Starts a further thread whose hooks get mainWindow; returns at once.
  void start(uint64_t mainWindow);
  void stopAll();

 private:
  AccessibilityThreads() = default;
  void run(uint64_t mainWindow, uint64_t generation);

  std::mutex mutex_;
  std::condition_variable stopped_;
  // Bumped by every stop: a thread ends once it differs from its own.
  uint64_t generation_ = 0;
};

}  // namespace tavu::zlt_speech
