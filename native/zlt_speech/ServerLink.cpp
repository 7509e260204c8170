#include "native/zlt_speech/ServerLink.h"

#include <cstdint>

#include "native/zlt_speech/SpeechLog.h"
#include "native/zlt_speech_protocol/MappedText.h"
#include "native/zlt_speech_protocol/SpeechProtocol.h"
#include "platform/CodePage.h"

namespace tavu::zlt_speech {

namespace {

namespace protocol = speech_protocol;

constexpr size_t VOICE_NAME_LENGTH = 255;

unsigned handleOf(const std::optional<platform::WindowAddress>& window) {
  return window ? static_cast<unsigned>(window->processId) : 0;
}

}  // namespace

ServerLink& ServerLink::instance() {
  // Never destroyed: requests may still come from threads during exit.
  static ServerLink* link = new ServerLink;
  return *link;
}

std::optional<platform::WindowAddress> ServerLink::server() {
  std::lock_guard lock(serverMutex_);
  if (!server_ || !platform::isWindow(*server_)) server_ = platform::findWindow(protocol::WINDOW_CLASS);
  return server_;
}

void ServerLink::initialize() {
  logLine("InitSpeechInterface(), hWnd:%x\n", handleOf(server()));
  std::lock_guard lock(mappingMutex_);
  if (!mapping_) {
    std::string error;
    mapping_ = platform::SharedMapping::open(protocol::MAPPING_NAME, protocol::CLIENT_MAPPING_SIZE, &error);
  }
  if (mapping_) mapping_->map();
  logLine("hMMF %x\n", mapping_ ? static_cast<unsigned>(mapping_->handle()) : 0u);
  logLine("lpMsg %lx\n", mapping_ ? reinterpret_cast<uintptr_t>(mapping_->data()) : uintptr_t{0});
}

void ServerLink::unmapView() {
  std::lock_guard lock(mappingMutex_);
  if (mapping_) mapping_->unmap();
}

int32_t ServerLink::send(uint32_t message, uint32_t wParam) {
  const auto window = server();
  if (!window) return 0;
  return platform::sendMessage(*window, {message, wParam, 0}).value_or(0);
}

void ServerLink::say(std::u16string_view text) {
  logLine("Say(%s)\n", platform::toUtf8(text).c_str());
  const auto window = server();
  if (!window) return;
  std::lock_guard lock(mappingMutex_);
  if (!mapping_ || !mapping_->isMapped()) return;
  protocol::writeMappedText(mapping_->data(), mapping_->size(), text);
  platform::postMessage(*window, {protocol::MSG_SAY, 0, 0});
}

std::u16string ServerLink::voiceName(uint32_t index) {
  const auto window = server();
  if (!window) return {};
  std::lock_guard lock(mappingMutex_);
  if (!mapping_ || !mapping_->isMapped()) return {};
  protocol::writeMappedText(mapping_->data(), mapping_->size(), u"");
  platform::sendMessage(*window, {protocol::MSG_GETVOICENAME, index, 0});
  std::u16string name = protocol::readMappedText(mapping_->data(), mapping_->size());
  if (name.size() > VOICE_NAME_LENGTH) name.resize(VOICE_NAME_LENGTH);
  return name;
}

}  // namespace tavu::zlt_speech
