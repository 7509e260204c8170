#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavu::test {

// Talks to a window's endpoint byte by byte, as a broken or hostile peer
// would: nothing is checked on this side.

inline constexpr uint32_t FRAME_MAGIC = 0x4D564154;
inline constexpr uint32_t FRAME_SENT = 1;

// A connected socket to the endpoint of the window, or -1.
int connectRaw(const std::string& windowClass, int32_t processId);
// A request packet: magic, delivery, number, wParam and lParam 0.
std::vector<char> requestFrame(uint32_t number, uint32_t wParam = 0, uint32_t delivery = FRAME_SENT,
                               uint32_t magic = FRAME_MAGIC);
// Sends bytes as one packet on a connection of its own; true when anything
// came back within a few seconds.
bool answersPacket(const std::string& windowClass, int32_t processId, const std::vector<char>& bytes);

}  // namespace tavu::test
