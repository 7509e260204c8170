#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/SharedMapping.h"
#include "platform/WindowMessages.h"

namespace tavu::zlt_speech {

// The library's side of the speech protocol: the server window it found
// last, the shared mapping and the requests. Every request looks the server
// up first, so a server that restarted is found again; without a server a
// request sends nothing and answers 0 or an empty text. Safe to use from
// several threads: the mapping is written and read under a lock.
class ServerLink {
 public:
  static ServerLink& instance();

  // Looks the server up and opens (creating it with the client's size when
  // nobody holds it) and maps the shared mapping; logs each step.
  void initialize();
  // Unmaps the view; the mapping stays held for the life of the process.
  void unmapView();

  // Sends a request and answers its result; 0 without a server.
  int32_t send(uint32_t message, uint32_t wParam = 0);
  // Copies the text into the mapping and posts the speak request.
  void say(std::u16string_view text);
  // The name of a voice (at most 255 characters); empty without a server.
  std::u16string voiceName(uint32_t index);

 private:
  ServerLink() = default;
  std::optional<platform::WindowAddress> server();

  std::mutex serverMutex_;
  std::optional<platform::WindowAddress> server_;
  std::mutex mappingMutex_;
  std::unique_ptr<platform::SharedMapping> mapping_;
};

}  // namespace tavu::zlt_speech
