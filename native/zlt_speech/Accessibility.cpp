#include "native/zlt_speech/Accessibility.h"

#include <thread>

#include "native/zlt_speech/SpeechLog.h"

namespace tavu::zlt_speech {

AccessibilityState& AccessibilityState::instance() {
  // Never destroyed: detached accessibility threads may outlive exit.
  static AccessibilityState* state = new AccessibilityState;
  return *state;
}

AccessibilityThreads& AccessibilityThreads::instance() {
  static AccessibilityThreads* threads = new AccessibilityThreads;
  return *threads;
}

void AccessibilityThreads::start(uint64_t mainWindow) {
  uint64_t generation;
  {
    std::lock_guard lock(mutex_);
    generation = generation_;
  }
  std::thread(&AccessibilityThreads::run, this, mainWindow, generation).detach();
}

void AccessibilityThreads::stopAll() {
  std::lock_guard lock(mutex_);
  ++generation_;
  stopped_.notify_all();
}

void AccessibilityThreads::run(uint64_t mainWindow, uint64_t generation) {
  logLine("msaaThread()\n");
  StartMSAA(mainWindow, SpeakMSAA);
  logLine("starting MSAA message loop\n");
  std::unique_lock lock(mutex_);
  stopped_.wait(lock, [&] { return generation_ != generation; });
  lock.unlock();
  logLine("stopping MSAA message loop\n");
}

}  // namespace tavu::zlt_speech
