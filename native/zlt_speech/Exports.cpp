// The exported operations. No C++ exception leaves an export: each body runs
// under a guard that answers the export's neutral result instead.
#include <time.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "native/zlt_speech/Accessibility.h"
#include "native/zlt_speech/AtspiHooks.h"
#include "native/zlt_speech/ServerLink.h"
#include "native/zlt_speech/SpeechLog.h"
#include "native/zlt_speech/zlt_speech.h"
#include "native/zlt_speech_protocol/SpeechProtocol.h"
#include "platform/CodePage.h"
#include "platform/TopLevelWindows.h"

namespace {

using tavu::zlt_speech::AccessibilityState;
using tavu::zlt_speech::AccessibilityThreads;
using tavu::zlt_speech::AtspiHooks;
using tavu::zlt_speech::logLine;
using tavu::zlt_speech::ServerLink;
namespace protocol = tavu::speech_protocol;

constexpr int32_t ENGINE_HANDLE = 100;

template <typename Body>
auto guarded(decltype(std::declval<Body>()()) neutral, Body body) noexcept {
  try {
    return body();
  } catch (...) {
    return neutral;
  }
}

template <typename Body>
void guarded(Body body) noexcept {
  try {
    body();
  } catch (...) {
  }
}

int32_t exchangeFlag(std::atomic<int32_t>& flag, int32_t value) { return flag.exchange(value); }

std::u16string_view textOf(const uint16_t* text, int32_t length) {
  if (!text || length <= 0) return {};
  return {reinterpret_cast<const char16_t*>(text), static_cast<size_t>(length)};
}

// A further start only replaces the main window and the callback.
void installHooksOnce() {
  AtspiHooks& hooks = AtspiHooks::instance();
  if (!hooks.keyboardHookInstalled()) hooks.install();
}

std::optional<std::string_view> givenText(const char* text) {
  if (!text) return std::nullopt;
  return text;
}

std::mutex toolkitPathMutex;
char toolkitInterfacePath[1024];

}  // namespace

extern "C" {

int32_t Engine_nInitialize(void) {
  guarded([] { ServerLink::instance().initialize(); });
  return ENGINE_HANDLE;
}

uint8_t Engine_nUnInitialize(int32_t) {
  guarded([] {
    StopMSAA();
    ServerLink::instance().unmapView();
  });
  return 0;
}

uint8_t Engine_nInitVoice(int32_t, int32_t voiceIndex) {
  guarded([=] { ServerLink::instance().send(protocol::MSG_INIT_VOICE, static_cast<uint32_t>(voiceIndex)); });
  return 0;
}

int32_t Engine_nGetVoiceCount(int32_t) {
  return guarded(0, [] { return ServerLink::instance().send(protocol::MSG_GETVOICECOUNT); });
}

int32_t Engine_nGetModeName(int32_t, int32_t voiceIndex, uint16_t* name, int32_t capacity) {
  if (!name || capacity <= 0) return 0;
  name[0] = 0;
  return guarded(0, [=] {
    const std::u16string text = ServerLink::instance().voiceName(static_cast<uint32_t>(voiceIndex));
    const size_t length = std::min(text.size(), static_cast<size_t>(capacity - 1));
    std::memcpy(name, text.data(), length * sizeof(uint16_t));
    name[length] = 0;
    return static_cast<int32_t>(length);
  });
}

void Engine_nSpeakPlainText(int32_t, const uint16_t* text, int32_t length) {
  guarded([=] { ServerLink::instance().say(textOf(text, length)); });
}

// Speaks without stopping first and returns once the request is posted.
void Engine_nSpeakPlainTextAndWait(int32_t handle, const uint16_t* text, int32_t length) {
  Engine_nSpeakPlainText(handle, text, length);
}

uint8_t Engine_nStopSpeaking(int32_t) {
  guarded([] { ServerLink::instance().send(protocol::MSG_STOPSPEAKING); });
  return 0;
}

void Engine_nSetPitch(int32_t, int32_t pitch) {
  guarded([=] { ServerLink::instance().send(protocol::MSG_SETPITCH, static_cast<uint32_t>(pitch)); });
}

int32_t Engine_nGetPitch(int32_t) {
  return guarded(0, [] { return ServerLink::instance().send(protocol::MSG_GETPITCH); });
}

void Engine_nSetSpeed(int32_t, int32_t speed) {
  guarded([=] { ServerLink::instance().send(protocol::MSG_SETSPEED, static_cast<uint32_t>(speed)); });
}

int32_t Engine_nGetSpeed(int32_t) {
  return guarded(0, [] { return ServerLink::instance().send(protocol::MSG_GETSPEED); });
}

void Engine_nSetVolume(int32_t, int32_t) {}

int32_t Engine_nGetVolume(int32_t) { return 0; }

uint8_t Engine_nIsSpeaking(int32_t) { return 0; }

uint8_t Engine_nIsReady(void) { return 1; }

// The calling thread has no message queue here, so only the waits remain.
void Engine_doMessageLoop(int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const timespec fiveMilliseconds{0, 5'000'000};
    nanosleep(&fiveMilliseconds, nullptr);
  }
}

void Engine_setToolkitInterfacePath(const char* path) {
  guarded([=] {
    std::lock_guard lock(toolkitPathMutex);
    const size_t length = path ? strnlen(path, sizeof(toolkitInterfacePath) - 1) : 0;
    std::memcpy(toolkitInterfacePath, path ? path : "", length);
    toolkitInterfacePath[length] = 0;
  });
}

void Engine_nSetMSAAState(uint8_t on) { AccessibilityState::instance().accessibility = on ? 1 : 0; }

void Engine_nSetSpeekPrintDialog(uint8_t on) { setSpeakPrintDialog(on ? 1 : 0); }

void Engine_nSetMSAAMainWindow(uint64_t) {}

// The frame's window id comes with the call; the thread gets it as its
// main window (0 without a frame).
void Engine_nStartMSAA(uint64_t frameWindow) {
  guarded([=] {
    logLine("nStartMSAA()\n");
    logLine("frame hWnd: %lx\n", static_cast<unsigned long>(frameWindow));
    AccessibilityThreads::instance().start(frameWindow);
  });
}

// The hooks' removal is queued on their thread before its loop is told to
// end, so the thread carries it out on its way out.
void Engine_nStopMSAA(void) {
  guarded([] {
    logLine("nStopMSAA()\n");
    StopMSAA();
    AccessibilityThreads::instance().stopAll();
  });
}

int32_t setAccessiblity(int32_t value) { return exchangeFlag(AccessibilityState::instance().accessibility, value); }
int32_t getAccessiblity(void) { return AccessibilityState::instance().accessibility; }
int32_t setRoleFlag(int32_t value) { return exchangeFlag(AccessibilityState::instance().roleFlag, value); }
int32_t getRoleFlag(void) { return AccessibilityState::instance().roleFlag; }
int32_t setStateFlag(int32_t value) { return exchangeFlag(AccessibilityState::instance().stateFlag, value); }
int32_t getStateFlag(void) { return AccessibilityState::instance().stateFlag; }
int32_t setFunctionFlag(int32_t value) { return exchangeFlag(AccessibilityState::instance().functionFlag, value); }
int32_t getFunctionFlag(void) { return AccessibilityState::instance().functionFlag; }
int32_t setValueFlag(int32_t value) { return exchangeFlag(AccessibilityState::instance().valueFlag, value); }
int32_t getValueFlag(void) { return AccessibilityState::instance().valueFlag; }

void setSpeakPrintDialog(int32_t value) { AccessibilityState::instance().speakPrintDialog = value; }

int32_t StartMSAA(uint64_t mainWindow, ZltSpeakCallback callback) {
  guarded([=] {
    AccessibilityState& state = AccessibilityState::instance();
    state.accessibility = 1;
    logLine("StartMSAA(%lx, %p)\n", static_cast<unsigned long>(mainWindow), reinterpret_cast<void*>(callback));
    state.mainWindow = mainWindow;
    state.callback = callback;
    installHooksOnce();
  });
  return 1;
}

int32_t StartMSAAByName(const char* className, const char* windowName, ZltSpeakCallback callback) {
  guarded([=] {
    AccessibilityState& state = AccessibilityState::instance();
    state.mainWindow = tavu::platform::TopLevelWindows().find(givenText(className), givenText(windowName));
    state.callback = callback;
    installHooksOnce();
  });
  return 1;
}

void StopMSAA(void) {
  guarded([] {
    AccessibilityState::instance().accessibility = 0;
    logLine("StopMSAA()\n");
    AtspiHooks::instance().remove();
  });
}

int32_t SpeakMSAA(const char* text) {
  guarded([=] {
    const std::string_view bytes = text ? text : "";
    logLine("SpeakMSAA: %s\n", std::string(bytes).c_str());
    ServerLink& link = ServerLink::instance();
    link.send(protocol::MSG_STOPSPEAKING);
    const std::u16string wide = tavu::platform::fromUtf8(bytes);
    logLine("  count: %d, buf: %lx\n", static_cast<int>(wide.size()), reinterpret_cast<uintptr_t>(wide.data()));
    link.say(wide);
  });
  return 1;
}

}  // extern "C"
