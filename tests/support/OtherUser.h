#pragma once

#include <functional>
#include <optional>

namespace tavu::test {

// Runs body in a forked child under another user (nobody, 65534) and
// answers its exit status; none when this process cannot switch users
// (it is not root). With ourFiles the child still passes every file
// permission check as this user (its file-system user stays ours), so only
// checks of the peer's credentials can stop it.
std::optional<int> runAsOtherUser(const std::function<int()>& body, bool ourFiles = false);

// The same, without waiting: the child's process id, or none.
std::optional<int> startAsOtherUser(const std::function<int()>& body, bool ourFiles = false);
// Waits for a child: its exit status (128 + the signal that ended it).
int waitForChild(int processId);

}  // namespace tavu::test
