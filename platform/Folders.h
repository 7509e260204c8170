#pragma once

#include <string>

namespace tavu::platform {

// Full path of the running program, from /proc/self/exe ("" when unknown).
std::string executablePath();

// Folder that holds the running program.
std::string executableFolder();

// $XDG_STATE_HOME/tavu (default ~/.local/state/tavu), created mode 0700.
// Empty when it cannot be created.
std::string stateFolder();

// $XDG_CONFIG_HOME/tavu (default ~/.config/tavu), created mode 0700.
std::string configFolder();

// $XDG_RUNTIME_DIR, or else the private folder
// ${XDG_CACHE_HOME:-~/.cache}/tavu/runtime; "" when that cannot be made
// private.
std::string runtimeFolder();

// <runtime>/tavu, the folder of the endpoints and mappings, made private;
// "" when it cannot be.
std::string tavuRuntimeFolder();

// The user's home folder ($HOME, else the password database).
std::string homeFolder();

// Creates path and its missing parents with the given mode; true when the
// folder exists afterwards and is not a symbolic link.
bool makeFolders(const std::string& path, unsigned mode);

// Creates path and its missing parents like makeFolders; true when path is
// then a folder of this user that no one else may enter (a folder of this
// user with wider modes is narrowed to 0700).
bool makePrivateFolder(const std::string& path);

}  // namespace tavu::platform
