#include "native/zlt_speech_srv/SpeechServer.h"

#include <cstdio>
#include <exception>

#include "native/zlt_speech_protocol/MappedText.h"
#include "native/zlt_speech_protocol/SpeechProtocol.h"
#include "platform/CodePage.h"

namespace tavu::speech_server {

using namespace speech_protocol;

SpeechServer::SpeechServer(ServerHost& host, SpeechEngine& engine, std::string settingsPath)
    : host_(host),
      engine_(engine),
      settingsPath_(std::move(settingsPath)),
      settings_(VoiceSettings::read(settingsPath_)) {}

int32_t SpeechServer::handle(const platform::WindowMessage& message) {
  try {
    return serve(message);
  } catch (const std::exception& exception) {
    std::fprintf(stderr, "zlt_speech_srv: message %u failed: %s\n", message.number, exception.what());
    host_.restart();
    return 0;
  }
}

int32_t SpeechServer::serve(const platform::WindowMessage& message) {
  switch (message.number) {
    case platform::WM_CREATE:
      create();
      return 0;
    case platform::WM_DESTROY:
      // Also when a peer sent it: a server without its voice ends.
      destroy();
      host_.destroyWindow();
      return 0;
    case platform::WM_CLOSE:
    case MSG_SHUTDOWN:
      host_.destroyWindow();
      return 0;
    case MSG_SAY:
      say();
      return 0;
    case MSG_GETVOICECOUNT:
      return static_cast<int32_t>(voiceCount());
    case MSG_GETVOICENAME:
      writeVoiceName(message.wParam);
      return 0;
    case MSG_SETPITCH:
      settings_.pitch = static_cast<int32_t>(message.wParam);
      saveSettings();
      if (hasVoice_) engine_.setPitch(static_cast<uint16_t>(message.wParam));
      return 0;
    case MSG_GETPITCH:
      return hasVoice_ ? engine_.pitch() & 0xFFFF : 0;
    case MSG_SETVOLUME:
      if (hasVoice_) engine_.setVolume(message.wParam);
      return 0;
    case MSG_GETVOLUME:
      return hasVoice_ ? static_cast<int32_t>(engine_.volume()) : 0;
    case MSG_SETSPEED:
      settings_.speed = static_cast<int32_t>(message.wParam);
      saveSettings();
      if (hasVoice_) engine_.setSpeed(static_cast<int32_t>(message.wParam));
      return 0;
    case MSG_GETSPEED:
      return hasVoice_ ? engine_.speed() : 0;
    case MSG_DIALOG_ABOUT:
      showEngineDialog("About");
      return 0;
    case MSG_DIALOG_GENERAL:
      showEngineDialog("General");
      return 0;
    case MSG_DIALOG_LEXICON:
      showEngineDialog("Lexicon");
      return 0;
    case MSG_DIALOG_TRANSLATE:
      showEngineDialog("Translate");
      return 0;
    case MSG_INIT_VOICE:
      settings_.index = static_cast<int32_t>(message.wParam);
      saveSettings();
      initVoice(message.wParam);
      return 0;
    case MSG_STOPSPEAKING:
      if (hasVoice_) engine_.stop();
      return 0;
    default:
      return 0;
  }
}

void SpeechServer::create() {
  settings_ = VoiceSettings::read(settingsPath_);
  try {
    if (!mapping_) {
      std::string error;
      mapping_ = platform::SharedMapping::open(MAPPING_NAME, SERVER_MAPPING_SIZE, &error);
      if (!mapping_) std::fprintf(stderr, "zlt_speech_srv: %s\n", error.c_str());
    }
    enumerateVoices();
    initVoice(static_cast<uint32_t>(settings_.index));
  } catch (const std::exception& exception) {
    // Creation goes on regardless.
    std::fprintf(stderr, "zlt_speech_srv: start-up failed: %s\n", exception.what());
  }
}

void SpeechServer::destroy() {
  engine_.releaseVoice();
  hasVoice_ = false;
  mapping_.reset();
}

void SpeechServer::enumerateVoices() {
  voices_.clear();
  for (VoiceRecord& voice : engine_.voices()) {
    if (voices_.size() >= MAX_VOICES) break;
    if (voice.modeName.find("TruVoice") == std::string::npos) voices_.push_back(std::move(voice));
  }
  if (voices_.empty()) actOn(host_.askRestart("Unable to enumerate TTS voices"));
}

void SpeechServer::initVoice(uint32_t index) {
  // Only a voice that is current can be the same again: "none" (-1) is no index.
  if (currentVoice_ >= 0 && index == static_cast<uint32_t>(currentVoice_)) return;
  engine_.releaseVoice();
  hasVoice_ = false;
  if (index >= voiceCount()) index = 0;
  bool selected = false;
  try {
    selected = index < voiceCount() && engine_.selectVoice(voices_[index]);
  } catch (const std::exception& exception) {
    std::fprintf(stderr, "zlt_speech_srv: selecting voice %u failed: %s\n", index, exception.what());
  }
  if (!selected) {
    settings_.index = static_cast<int32_t>(index);
    saveSettings();
    if (!firstInitialisation_) {
      host_.restart();
      return;
    }
    const std::string name = index < voiceCount() ? voices_[index].modeName : std::string();
    actOn(host_.askRestart("Unable to initialize voice " + name));
    return;
  }
  firstInitialisation_ = false;
  currentVoice_ = static_cast<int32_t>(index);
  hasVoice_ = true;
  engine_.setSpeed(settings_.speed);
  engine_.setPitch(static_cast<uint16_t>(settings_.pitch));
}

void SpeechServer::actOn(RestartChoice choice) {
  switch (choice) {
    case RestartChoice::RESTART:
      host_.restart();
      return;
    case RestartChoice::RESTART_WITH_DIFFERENT_VOICE:
      ++settings_.index;
      saveSettings();
      host_.restart();
      return;
    case RestartChoice::CLOSE_WITHOUT_RESTART:
      host_.exitProcess(-1);
      return;
  }
}

void SpeechServer::say() {
  if (!mapping_ || !hasVoice_) return;
  const std::u16string text = readMappedText(mapping_->data(), mapping_->size());
  if (!engine_.speak(text)) {
    std::fprintf(stderr, "zlt_speech_srv: the engine failed to speak\n");
    host_.restart();
  }
}

void SpeechServer::writeVoiceName(uint32_t index) {
  if (!mapping_) return;
  writeMappedText(mapping_->data(), mapping_->size(), u"");
  if (index >= voiceCount()) return;
  std::u16string name = platform::fromUtf8(voices_[index].modeName);
  if (name.size() > MAX_MODE_NAME_LENGTH) name.resize(MAX_MODE_NAME_LENGTH);
  writeMappedText(mapping_->data(), mapping_->size(), name);
}

void SpeechServer::saveSettings() {
  std::string error;
  if (!settings_.write(settingsPath_, &error))
    std::fprintf(stderr, "zlt_speech_srv: cannot save %s: %s\n", settingsPath_.c_str(), error.c_str());
}

void SpeechServer::showEngineDialog(const std::string& title) {
  const std::string voice = hasVoice_ ? voices_[static_cast<size_t>(currentVoice_)].modeName : "none";
  host_.showInformation(title, engine_.version() + "\nVoice: " + voice + "\nPitch: " +
                                   std::to_string(engine_.pitch()) + "\nSpeed: " + std::to_string(engine_.speed()) +
                                   "\nVolume: " + std::to_string(engine_.volume()));
}

}  // namespace tavu::speech_server
