#pragma once

#include <atspi/atspi.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace tavu::zlt_speech {

// The accessibility hooks on AT-SPI: a listener for focus, value and text
// changes that speaks what passes the window filter, and a keystroke
// listener that swallows Shift+Space. Their callbacks run on the thread
// that iterates the GLib context they were installed on.
class AtspiHooks {
 public:
  static AtspiHooks& instance();

  bool keyboardHookInstalled();
  // Installs both on the calling thread's default GLib context; without an
  // accessibility bus their handles stay 0. Logs each step.
  void install();
  // Removes both, on the thread that runs their context (the calling one
  // when it does, or its own otherwise).
  void remove();
  // Removes both when they run on context, which its thread no longer
  // runs; then handles what is still pending there.
  void removeFrom(GMainContext* context);

 private:
  struct Installed {
    GMainContext* context;
    AtspiEventListener* events;
    AtspiDeviceListener* keys;
  };

  AtspiHooks() = default;
  static void uninstall(const Installed& hooks);
  static void onEvent(AtspiEvent* event, void* hooks);
  static gboolean onKey(AtspiDeviceEvent* stroke, void* hooks);
  bool focusInHost() const;
  void handleEvent(const AtspiEvent& event);
  void handleFocus(AtspiAccessible* object);
  void handleValueChange(AtspiAccessible* object);
  int filterResultOf(AtspiAccessible* object);
  void speak(const std::string& text);

  std::mutex mutex_;
  std::optional<Installed> installed_;
  // Touched by the callbacks alone, which run one at a time.
  std::string lastSpoken_;
  AtspiAccessible* lastFocused_ = nullptr;
  // The keystroke event tells no process: the focus events do.
  std::atomic<bool> lastFocusInHost_{false};
};

}  // namespace tavu::zlt_speech
