#include "native/zlt_speech/Accessibility.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "native/zlt_speech/AtspiHooks.h"
#include "native/zlt_speech/SpeechLog.h"

namespace tavu::zlt_speech {

namespace {

// A thread still setting its hooks up may take long: the exit waits no more.
constexpr std::chrono::seconds STOP_WAIT{5};

}  // namespace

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
    ++running_;
  }
  std::thread(&AccessibilityThreads::run, this, mainWindow, generation).detach();
}

void AccessibilityThreads::stopAll() {
  std::unique_lock lock(mutex_);
  ++generation_;
  for (GMainLoop* loop : loops_) g_main_loop_quit(loop);
  ended_.wait_for(lock, STOP_WAIT, [this] { return running_ == 0; });
}

bool AccessibilityThreads::enter(GMainLoop* loop, uint64_t generation) {
  std::lock_guard lock(mutex_);
  if (generation != generation_) return false;
  loops_.push_back(loop);
  return true;
}

void AccessibilityThreads::leave(GMainLoop* loop) {
  std::lock_guard lock(mutex_);
  loops_.erase(std::remove(loops_.begin(), loops_.end(), loop), loops_.end());
}

// The hooks are installed with this thread's context as the default, so
// their callbacks come through this loop.
void AccessibilityThreads::run(uint64_t mainWindow, uint64_t generation) {
  GMainContext* context = g_main_context_new();
  g_main_context_push_thread_default(context);
  logLine("msaaThread()\n");
  StartMSAA(mainWindow, SpeakMSAA);
  logLine("starting MSAA message loop\n");
  GMainLoop* loop = g_main_loop_new(context, FALSE);
  if (enter(loop, generation)) {
    g_main_loop_run(loop);
    leave(loop);
  }
  logLine("stopping MSAA message loop\n");
  AtspiHooks::instance().removeFrom(context);
  g_main_loop_unref(loop);
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);
  std::lock_guard lock(mutex_);
  --running_;
  ended_.notify_all();
}

}  // namespace tavu::zlt_speech
