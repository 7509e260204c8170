#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/WindowMessages.h"

// What the speech library and the speech server agree on: the server's
// window class, the shared mapping that carries texts, and the messages.
namespace tavu::speech_protocol {

inline constexpr const char* WINDOW_CLASS = "ZLT_SPEECH";
inline constexpr const char* MAPPING_NAME = "ZLT_SPEECH";
inline constexpr size_t SERVER_MAPPING_SIZE = 1000000;
inline constexpr size_t CLIENT_MAPPING_SIZE = 4096;

inline constexpr uint32_t MSG_SHUTDOWN = platform::WM_USER + 1;
inline constexpr uint32_t MSG_SAY = platform::WM_USER + 2;
inline constexpr uint32_t MSG_GETVOICECOUNT = platform::WM_USER + 3;
inline constexpr uint32_t MSG_GETVOICENAME = platform::WM_USER + 4;
inline constexpr uint32_t MSG_SETPITCH = platform::WM_USER + 6;
inline constexpr uint32_t MSG_GETPITCH = platform::WM_USER + 7;
inline constexpr uint32_t MSG_SETVOLUME = platform::WM_USER + 8;
inline constexpr uint32_t MSG_GETVOLUME = platform::WM_USER + 9;
inline constexpr uint32_t MSG_SETSPEED = platform::WM_USER + 10;
inline constexpr uint32_t MSG_GETSPEED = platform::WM_USER + 11;
inline constexpr uint32_t MSG_DIALOG_ABOUT = platform::WM_USER + 12;
inline constexpr uint32_t MSG_DIALOG_GENERAL = platform::WM_USER + 13;
inline constexpr uint32_t MSG_DIALOG_LEXICON = platform::WM_USER + 14;
inline constexpr uint32_t MSG_DIALOG_TRANSLATE = platform::WM_USER + 15;
inline constexpr uint32_t MSG_INIT_VOICE = platform::WM_USER + 16;
inline constexpr uint32_t MSG_STOPSPEAKING = platform::WM_USER + 17;

}  // namespace tavu::speech_protocol
