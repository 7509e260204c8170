#include "native/zlt_speech/AtspiHooks.h"

#include <cstring>
#include <string_view>
#include <unistd.h>

#include "native/zlt_speech/Accessibility.h"
#include "native/zlt_speech/AccessibleReader.h"
#include "native/zlt_speech/SpeechLog.h"
#include "platform/TopLevelWindows.h"

namespace tavu::zlt_speech {

namespace {

// The focus, the value of ranges, the text of fields, and the name of a
// combo box, which is how Qt tells that its choice changed.
constexpr const char* FOCUS_EVENT = "object:state-changed:focused";
constexpr const char* VALUE_EVENT = "object:property-change:accessible-value";
constexpr const char* NAME_EVENT = "object:property-change:accessible-name";
constexpr const char* TEXT_EVENT = "object:text-changed";
constexpr const char* EVENT_TYPES[] = {FOCUS_EVENT, VALUE_EVENT, NAME_EVENT, TEXT_EVENT};

constexpr guint SPACE_KEYSYM = 0x20;
constexpr AtspiKeyMaskType SHIFT_MASK = 1 << ATSPI_MODIFIER_SHIFT;
constexpr AtspiKeyEventMask KEY_EVENTS = (1 << ATSPI_KEY_PRESSED_EVENT) | (1 << ATSPI_KEY_RELEASED_EVENT);

bool startsWith(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

uintptr_t handleOf(const void* listener) { return reinterpret_cast<uintptr_t>(listener); }

// Logs a call that failed; true when it did.
bool failedTo(const char* what, GError* error) {
  if (!error) return false;
  logLine("%s failed: %s\n", what, error->message);
  g_error_free(error);
  return true;
}

AtspiEventListener* registeredEventListener(AtspiEventListenerCB callback, void* hooks) {
  AtspiEventListener* listener = atspi_event_listener_new(callback, hooks, nullptr);
  for (const char* type : EVENT_TYPES) {
    GError* error = nullptr;
    if (!atspi_event_listener_register(listener, type, &error) || failedTo("registering the event listener", error)) {
      for (const char* registered : EVENT_TYPES) atspi_event_listener_deregister(listener, registered, nullptr);
      g_object_unref(listener);
      return nullptr;
    }
  }
  return listener;
}

AtspiDeviceListener* registeredKeyListener(AtspiDeviceListenerCB callback, void* hooks) {
  AtspiDeviceListener* listener = atspi_device_listener_new(callback, hooks, nullptr);
  GError* error = nullptr;
  const auto sync = static_cast<AtspiKeyListenerSyncType>(ATSPI_KEYLISTENER_SYNCHRONOUS | ATSPI_KEYLISTENER_CANCONSUME);
  // The registry answers false also for a listener that it keeps and
  // calls: only an error tells that it is not there.
  atspi_register_keystroke_listener(listener, nullptr, SHIFT_MASK, KEY_EVENTS, sync, &error);
  if (failedTo("registering the keystroke listener", error)) {
    g_object_unref(listener);
    return nullptr;
  }
  return listener;
}

// Without a session bus there is no accessibility bus either.
bool accessibilityBusReachable() {
  atspi_init();
  return atspi_get_a11y_bus() != nullptr;
}

SpokenParts spokenParts() {
  const AccessibilityState& state = AccessibilityState::instance();
  return {state.functionFlag != 0, state.valueFlag != 0};
}

}  // namespace

AtspiHooks& AtspiHooks::instance() {
  // Never destroyed: callbacks may still arrive while the process exits.
  static AtspiHooks* hooks = new AtspiHooks;
  return *hooks;
}

bool AtspiHooks::keyboardHookInstalled() {
  std::lock_guard lock(mutex_);
  return installed_ && installed_->keys;
}

// The connection moves to this thread's context only after atspi_init():
// in the other order no event of this process arrives.
void AtspiHooks::install() {
  std::lock_guard lock(mutex_);
  logLine("SetHook()\n");
  Installed hooks{nullptr, nullptr, nullptr};
  if (!accessibilityBusReachable()) {
    logLine("no accessibility bus: the hooks cannot be installed\n");
  } else {
    hooks.context = g_main_context_ref_thread_default();
    atspi_set_main_context(hooks.context);
    hooks.events = registeredEventListener(&AtspiHooks::onEvent, this);
  }
  logLine("hAccessStartHook: %lx\n", static_cast<unsigned long>(handleOf(hooks.events)));
  if (hooks.context) hooks.keys = registeredKeyListener(&AtspiHooks::onKey, this);
  logLine("hKeyboardHook: %lx\n", static_cast<unsigned long>(handleOf(hooks.keys)));
  if (hooks.events || hooks.keys)
    installed_ = hooks;
  else if (hooks.context)
    g_main_context_unref(hooks.context);
}

// Queued while the lock is held, so that a thread ending its loop finds
// the removal among what it still handles.
void AtspiHooks::remove() {
  std::lock_guard lock(mutex_);
  if (!installed_) return;
  auto* hooks = new Installed(*installed_);
  installed_.reset();
  g_main_context_invoke_full(
      hooks->context, G_PRIORITY_HIGH,
      [](gpointer data) {
        uninstall(*static_cast<Installed*>(data));
        return G_SOURCE_REMOVE;
      },
      hooks, [](gpointer data) { delete static_cast<Installed*>(data); });
}

void AtspiHooks::removeFrom(GMainContext* context) {
  std::optional<Installed> hooks;
  {
    std::lock_guard lock(mutex_);
    if (installed_ && installed_->context == context) hooks.swap(installed_);
  }
  if (hooks) uninstall(*hooks);
  while (g_main_context_pending(context)) g_main_context_iteration(context, FALSE);
}

void AtspiHooks::uninstall(const Installed& hooks) {
  if (hooks.events) {
    for (const char* type : EVENT_TYPES) atspi_event_listener_deregister(hooks.events, type, nullptr);
    g_object_unref(hooks.events);
  }
  if (hooks.keys) {
    atspi_deregister_keystroke_listener(hooks.keys, nullptr, SHIFT_MASK, KEY_EVENTS, nullptr);
    g_object_unref(hooks.keys);
  }
  g_main_context_unref(hooks.context);
}

void AtspiHooks::onEvent(AtspiEvent* event, void* hooks) {
  static_cast<AtspiHooks*>(hooks)->handleEvent(*event);
  g_boxed_free(ATSPI_TYPE_EVENT, event);
}

// Shift+Space never reaches this program's widgets; other programs get
// their keys.
gboolean AtspiHooks::onKey(AtspiDeviceEvent* stroke, void* hooks) {
  const bool space = stroke->id == SPACE_KEYSYM || (stroke->event_string && std::strcmp(stroke->event_string, " ") == 0);
  const bool consumed = space && (stroke->modifiers & SHIFT_MASK) && static_cast<AtspiHooks*>(hooks)->focusInHost();
  g_boxed_free(ATSPI_TYPE_DEVICE_EVENT, stroke);
  return consumed;
}

// The display knows where a key goes; the focus events tell it only from
// the hooks' installation on, and a focus given before is never repeated.
bool AtspiHooks::focusInHost() const {
  if (const std::optional<uint32_t> pid = platform::TopLevelWindows().focusedClientPid())
    return *pid == static_cast<uint32_t>(getpid());
  return lastFocusInHost_;
}

void AtspiHooks::handleEvent(const AtspiEvent& event) {
  if (!event.source || !event.type) return;
  const std::string_view type = event.type;
  const AccessibleReader reader(event.source);
  const bool focusGained = startsWith(type, FOCUS_EVENT) && event.detail1 != 0;
  // Qt tells some controls' focus twice: the repetition is no change.
  const bool focusRepeated = focusGained && event.source == lastFocused_;
  if (focusGained) {
    lastFocusInHost_ = reader.inThisProcess().value_or(false);
    g_object_ref(event.source);
    if (lastFocused_) g_object_unref(lastFocused_);
    lastFocused_ = event.source;
  }
  if (AccessibilityState::instance().accessibility == 0) return;
  if (focusGained) {
    if (!focusRepeated) handleFocus(event.source);
  } else if (startsWith(type, VALUE_EVENT)) {
    handleValueChange(event.source);
  } else if (startsWith(type, TEXT_EVENT) || (startsWith(type, NAME_EVENT) && reader.role() == ATSPI_ROLE_COMBO_BOX)) {
    // Dialogs fill their fields and choices with bursts of changes: only
    // the control that the last focus event named speaks.
    if (event.source == lastFocused_) handleValueChange(event.source);
  }
}

int AtspiHooks::filterResultOf(AtspiAccessible* object) {
  std::optional<FilterInput> input = AccessibleReader(object).filterInput();
  if (!input) return 0;
  const AccessibilityState& state = AccessibilityState::instance();
  input->mainWindowKnown = state.mainWindow != 0;
  input->speakPrintDialog = state.speakPrintDialog;
  return windowFilterResult(*input);
}

void AtspiHooks::handleFocus(AtspiAccessible* object) {
  if (filterResultOf(object) != 1) return;
  if (const std::optional<AccessibleFacts> facts = AccessibleReader(object).facts())
    speak(focusText(*facts, spokenParts()));
}

// A change that leaves the text as last spoken (a choice that tells its
// new name twice) says nothing new.
void AtspiHooks::handleValueChange(AtspiAccessible* object) {
  if (filterResultOf(object) == 0) return;
  const std::optional<AccessibleFacts> facts = AccessibleReader(object).facts();
  if (!facts) return;
  const std::string text = valueChangeText(*facts, spokenParts());
  if (text != lastSpoken_) speak(text);
}

void AtspiHooks::speak(const std::string& text) {
  const ZltSpeakCallback callback = AccessibilityState::instance().callback;
  if (!callback || text.empty()) return;
  lastSpoken_ = text;
  callback(text.c_str());
}

}  // namespace tavu::zlt_speech
