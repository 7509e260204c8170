#pragma once

#include <glib.h>

#include <atomic>
#include <cstdint>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "native/zlt_speech/zlt_speech.h"

namespace tavu::zlt_speech {

// The flags, the main window and the text callback of the accessibility
// hooks; read by the hooks at each event, set from any thread.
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

// The accessibility threads started by Engine.nStartMSAA: each runs a GLib
// main loop on a context of its own, where the hooks it installs deliver
// their callbacks, until the next stop quits every loop.
class AccessibilityThreads {
 public:
  static AccessibilityThreads& instance();

  // Starts a further thread whose hooks get mainWindow; returns at once.
  void start(uint64_t mainWindow);
  // Ends every thread's loop and waits, a bounded while, until the threads
  // have taken their hooks away: a program that exits next leaves none.
  void stopAll();

 private:
  AccessibilityThreads() = default;
  void run(uint64_t mainWindow, uint64_t generation);
  // False when a stop came since the thread started.
  bool enter(GMainLoop* loop, uint64_t generation);
  void leave(GMainLoop* loop);

  std::mutex mutex_;
  std::vector<GMainLoop*> loops_;
  // Bumped by every stop: a thread whose own differs does not run its loop.
  uint64_t generation_ = 0;
  int running_ = 0;
  std::condition_variable ended_;
};

}  // namespace tavu::zlt_speech
