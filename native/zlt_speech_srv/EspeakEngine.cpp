#include "native/zlt_speech_srv/EspeakEngine.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <atomic>
#include <cstdio>
#include <cstdint>

#include "platform/CodePage.h"

namespace tavu::speech_server {

namespace {

// Synthesis hands over audio in pieces of this many milliseconds: small
// pieces bring the first sound of an utterance early.
constexpr int WAV_BUFFER_MILLISECONDS = 20;

uint64_t utteranceOf(const espeak_EVENT* event) {
  return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(event->user_data));
}

// Read by espeak-ng's synthesis thread.
std::atomic<WavRecorder*> activeRecorder{nullptr};
std::atomic<bool> stopping{false};

int onSynthesized(short* samples, int count, espeak_EVENT* events) {
  WavRecorder* recorder = activeRecorder;
  if (!recorder || !events) return 0;
  if (samples && count > 0) recorder->addSamples(utteranceOf(events), samples, count);
  for (const espeak_EVENT* event = events; event->type != espeakEVENT_LIST_TERMINATED; ++event) {
    if (event->type == espeakEVENT_MSG_TERMINATED) recorder->finish(utteranceOf(event));
  }
  // Non-zero ends the synthesis in progress: how a stop reaches it here.
  return stopping ? 1 : 0;
}

}  // namespace

EspeakEngine::EspeakEngine(std::string wavFolder) : wavFolder_(std::move(wavFolder)) {}

EspeakEngine::~EspeakEngine() {
  if (!started_) return;
  espeak_ng_Cancel();
  espeak_ng_Terminate();
  activeRecorder = nullptr;
}

bool EspeakEngine::start() {
  if (started_ || startFailed_) return started_;
  espeak_ng_InitializePath(nullptr);
  espeak_ng_ERROR_CONTEXT context = nullptr;
  espeak_ng_STATUS status = espeak_ng_Initialize(&context);
  if (status == ENS_OK) {
    const bool toFiles = !wavFolder_.empty();
    status = espeak_ng_InitializeOutput(toFiles ? espeak_ng_OUTPUT_MODE(0) : ENOUTPUT_MODE_SPEAK_AUDIO,
                                        toFiles ? WAV_BUFFER_MILLISECONDS : 0, nullptr);
  }
  if (status != ENS_OK) {
    espeak_ng_PrintStatusCodeMessage(status, stderr, context);
    espeak_ng_ClearErrorContext(&context);
    startFailed_ = true;
    return false;
  }
  if (!wavFolder_.empty()) {
    recorder_ = std::make_unique<WavRecorder>(wavFolder_, espeak_ng_GetSampleRate());
    activeRecorder = recorder_.get();
    espeak_SetSynthCallback(onSynthesized);
  }
  started_ = true;
  applyParameters();
  return true;
}

// The engine's default voice comes first, then the others in espeak-ng's
// order.
std::vector<VoiceRecord> EspeakEngine::voices() {
  std::vector<VoiceRecord> table;
  if (!start()) return table;
  std::string defaultIdentifier;
  if (espeak_ng_SetVoiceByName(ESPEAKNG_DEFAULT_VOICE) == ENS_OK) {
    if (const espeak_VOICE* current = espeak_GetCurrentVoice(); current && current->identifier)
      defaultIdentifier = current->identifier;
  }
  const espeak_VOICE** listed = espeak_ListVoices(nullptr);
  for (; listed && *listed; ++listed) {
    const espeak_VOICE* voice = *listed;
    if (!voice->name || !voice->identifier) continue;
    VoiceRecord record{voice->name, voice->identifier};
    if (record.identifier == defaultIdentifier) {
      table.insert(table.begin(), std::move(record));
    } else {
      table.push_back(std::move(record));
    }
  }
  return table;
}

bool EspeakEngine::selectVoice(const VoiceRecord& voice) {
  if (!start()) return false;
  // espeak-ng changes voices outside its queue: nothing may be synthesizing.
  stop();
  if (espeak_ng_SetVoiceByName(voice.identifier.c_str()) != ENS_OK) return false;
  applyParameters();
  return true;
}

void EspeakEngine::releaseVoice() {
  volume_ = units::FULL_VOLUME;
  if (started_) stop();
}

bool EspeakEngine::speak(std::u16string_view text) {
  if (!start()) return false;
  const std::string utf8 = platform::toUtf8(text);
  const uint64_t utterance = recorder_ ? recorder_->begin(text) : 0;
  const espeak_ng_STATUS status =
      espeak_ng_Synthesize(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                           reinterpret_cast<void*>(static_cast<uintptr_t>(utterance)));
  if (status == ENS_OK) return true;
  if (recorder_) recorder_->forget(utterance);
  // A full queue drops this text; anything else is a failing engine.
  return status == ENS_FIFO_BUFFER_FULL;
}

void EspeakEngine::stop() {
  if (!started_) return;
  stopping = true;
  espeak_ng_Cancel();
  stopping = false;
  if (recorder_) recorder_->finishAll();
  restoreParameters();
}

void EspeakEngine::setPitch(uint16_t pitch) {
  pitch_ = units::limitPitch(pitch);
  applyParameters();
}

void EspeakEngine::setSpeed(int32_t speed) {
  speed_ = units::limitSpeed(speed);
  applyParameters();
}

void EspeakEngine::setVolume(uint32_t volume) {
  volume_ = volume;
  applyParameters();
}

// Cancelling puts back the parameters of the last utterance's start. Each
// setting goes through espeak-ng's queue and waits for its thread, so only
// those that now differ from ours are set again; with the queue empty after
// the cancel, the current values can be read directly.
void EspeakEngine::restoreParameters() {
  const auto restore = [](espeak_PARAMETER parameter, int value) {
    if (espeak_GetParameter(parameter, 1) != value) espeak_ng_SetParameter(parameter, value, 0);
  };
  restore(espeakRATE, units::espeakRate(speed_));
  restore(espeakPITCH, units::espeakPitch(pitch_));
  restore(espeakVOLUME, units::espeakVolume(volume_));
}

void EspeakEngine::applyParameters() {
  if (!started_) return;
  espeak_ng_SetParameter(espeakRATE, units::espeakRate(speed_), 0);
  espeak_ng_SetParameter(espeakPITCH, units::espeakPitch(pitch_), 0);
  espeak_ng_SetParameter(espeakVOLUME, units::espeakVolume(volume_), 0);
}

std::string EspeakEngine::version() const { return std::string("eSpeak NG ") + espeak_Info(nullptr); }

}  // namespace tavu::speech_server
