#include "speech/Engine.h"

#include <QWidget>
#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

#include "native/zlt_speech/zlt_speech.h"
#include "util/StandardStreams.h"

// The export named like the operation, with the export's own type.
#define NATIVE(library, name) bindExport<decltype(name)>(library, #name)

namespace tavu {

namespace {

const QString NO_SPEECH = QStringLiteral("no speech awailable");
constexpr int MODE_NAME_BUFFER = 256;

std::mutex engineMutex;
std::shared_ptr<Engine> sharedEngine;
std::shared_ptr<platform::NativeLibrary> speechLibrary;

std::shared_ptr<platform::NativeLibrary> currentLibrary() {
  std::lock_guard lock(engineMutex);
  return speechLibrary;
}

// Runs call; a binding failure is reported and answered with fallback.
template <typename Result, typename Call>
Result unlessUnbound(Result fallback, Call call) {
  try {
    return call();
  } catch (const platform::BindingError& failure) {
    printException(failure);
    return fallback;
  }
}

template <typename Call>
void unlessUnbound(Call call) {
  unlessUnbound(0, [&] {
    call();
    return 0;
  });
}

// Throws BindingError when the library lacks the export.
template <typename Function>
Function* bindExport(const std::shared_ptr<platform::NativeLibrary>& library, const char* name) {
  if (!library) throw platform::BindingError(std::string("can't bind ") + name + ": no speech library");
  return reinterpret_cast<Function*>(library->symbol(name));
}

uint64_t windowIdOf(const QWidget* frame) { return frame ? static_cast<uint64_t>(frame->effectiveWinId()) : 0; }

}  // namespace

void Engine::setLibrary(std::shared_ptr<platform::NativeLibrary> library) {
  std::lock_guard lock(engineMutex);
  speechLibrary = std::move(library);
}

std::shared_ptr<Engine> Engine::getEngine() {
  std::lock_guard lock(engineMutex);
  if (!sharedEngine) sharedEngine = std::shared_ptr<Engine>(new Engine(speechLibrary));
  return sharedEngine;
}

void Engine::shutdown() {
  std::lock_guard lock(engineMutex);
  if (!sharedEngine) return;
  sharedEngine->UnInitialize();
  sharedEngine.reset();
}

void Engine::setToolkitInterfacePath(const QString& path) {
  NATIVE(currentLibrary(), Engine_setToolkitInterfacePath)(path.toLocal8Bit().constData());
}

Engine::Engine(std::shared_ptr<platform::NativeLibrary> library) : library_(std::move(library)) {
  instance_ = unlessUnbound(0, [this] { return NATIVE(library_, Engine_nInitialize)(); });
  out().println(QStringLiteral("sleeping"));
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  out().println(QStringLiteral("finished sleeping"));
  initVoice(0);
}

void Engine::stopSpeaking() {
  const int32_t instance = instance_;
  if (instance == 0) return;
  unlessUnbound([&] { NATIVE(library_, Engine_nStopSpeaking)(instance); });
}

void Engine::speakPlainText(const QString& text) {
  const int32_t instance = instance_;
  if (instance == 0) return;
  unlessUnbound([&] {
    NATIVE(library_, Engine_nStopSpeaking)(instance);
    NATIVE(library_, Engine_nSpeakPlainText)(instance, reinterpret_cast<const uint16_t*>(text.utf16()), static_cast<int32_t>(text.size()));
  });
}

void Engine::setSpeed(int speed) {
  const int32_t instance = instance_;
  if (instance == 0) return;
  unlessUnbound([&] { NATIVE(library_, Engine_nSetSpeed)(instance, speed); });
}

void Engine::setPitch(int pitch) {
  const int32_t instance = instance_;
  if (instance == 0) return;
  unlessUnbound([&] { NATIVE(library_, Engine_nSetPitch)(instance, pitch); });
}

void Engine::setVolume(int volume) {
  const int32_t instance = instance_;
  if (instance == 0) return;
  NATIVE(library_, Engine_nSetVolume)(instance, volume);
}

int Engine::getSpeed() {
  const int32_t instance = instance_;
  return instance == 0 ? 50 : NATIVE(library_, Engine_nGetSpeed)(instance);
}

int Engine::getPitch() {
  const int32_t instance = instance_;
  if (instance == 0) return 100;
  return unlessUnbound(100, [&] { return NATIVE(library_, Engine_nGetPitch)(instance); });
}

int Engine::getVolume() {
  const int32_t instance = instance_;
  return instance == 0 ? -1 : NATIVE(library_, Engine_nGetVolume)(instance);
}

int Engine::getVoiceCount() {
  const int32_t instance = instance_;
  if (instance == 0) return 0;
  return unlessUnbound(0, [&] { return NATIVE(library_, Engine_nGetVoiceCount)(instance); });
}

QString Engine::getModeName(int voiceIndex) {
  const int32_t instance = instance_;
  if (instance == 0) return NO_SPEECH;
  return unlessUnbound(NO_SPEECH, [&] {
    uint16_t name[MODE_NAME_BUFFER];
    const int32_t length = NATIVE(library_, Engine_nGetModeName)(instance, voiceIndex, name, MODE_NAME_BUFFER);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(name), std::clamp(length, 0, MODE_NAME_BUFFER - 1));
  });
}

bool Engine::initVoice(int voiceIndex) {
  out().println(QStringLiteral("initVoice(") + QString::number(voiceIndex) + u')');
  const int32_t instance = instance_;
  if (instance == 0) return false;
  return unlessUnbound(false, [&] { return NATIVE(library_, Engine_nInitVoice)(instance, voiceIndex) != 0; });
}

bool Engine::isSpeaking() {
  const int32_t instance = instance_;
  if (instance == 0) return false;
  return unlessUnbound(false, [&] { return NATIVE(library_, Engine_nIsSpeaking)(instance) != 0; });
}

bool Engine::isReady() {
  if (instance_ == 0) return true;
  return unlessUnbound(false, [&] { return NATIVE(library_, Engine_nIsReady)() != 0; });
}

void Engine::UnInitialize() {
  const int32_t instance = instance_;
  if (instance == 0) return;
  NATIVE(library_, Engine_nUnInitialize)(instance);
  instance_ = 0;
}

void Engine::startMSAA(const QWidget* frame) {
  unlessUnbound([&] { NATIVE(library_, Engine_nStartMSAA)(windowIdOf(frame)); });
}

void Engine::stopMSAA() {
  unlessUnbound([&] { NATIVE(library_, Engine_nStopMSAA)(); });
}

void Engine::setMSAAState(bool on) {
  unlessUnbound([&] { NATIVE(library_, Engine_nSetMSAAState)(on ? 1 : 0); });
}

void Engine::setMSAAMainWindow(const QWidget* frame) {
  unlessUnbound([&] { NATIVE(library_, Engine_nSetMSAAMainWindow)(windowIdOf(frame)); });
}

void Engine::setSpeekPrintDialog(bool on) {
  out().println(QStringLiteral("Engine.setSpeekPrintDialog( ") + (on ? "true" : "false") + u')');
  unlessUnbound([&] { NATIVE(library_, Engine_nSetSpeekPrintDialog)(on ? 1 : 0); });
}

}  // namespace tavu
