#include "platform/Folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace tavu::platform {

namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string parentFolder(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// An XDG base folder: the variable when it holds an absolute path, else the
// fallback under the home folder.
std::string xdgBase(const char* variable, const char* fallbackUnderHome) {
  std::string base = environment(variable);
  return base.empty() || base[0] != '/' ? homeFolder() + fallbackUnderHome : base;
}

std::string xdgFolder(const char* variable, const char* fallbackUnderHome) {
  const std::string folder = xdgBase(variable, fallbackUnderHome) + "/tavu";
  return makeFolders(folder, 0700) ? folder : std::string();
}

}  // namespace

std::string executablePath() {
  std::vector<char> buffer(4096);
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return {};
  return std::string(buffer.data(), static_cast<size_t>(length));
}

std::string executableFolder() { return parentFolder(executablePath()); }

std::string homeFolder() {
  std::string home = environment("HOME");
  if (!home.empty()) return home;
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return "/tmp";
}

bool makeFolders(const std::string& path, unsigned mode) {
  if (path.empty()) return false;
  struct stat info {};
  if (lstat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  const std::string parent = parentFolder(path);
  if (parent != path && !makeFolders(parent, 0755 | mode)) return false;
  if (mkdir(path.c_str(), mode) != 0 && errno != EEXIST) return false;
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool makePrivateFolder(const std::string& path) {
  if (!makeFolders(path, 0700)) return false;
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid()) return false;
  return (info.st_mode & 077) == 0 || chmod(path.c_str(), 0700) == 0;
}

std::string stateFolder() { return xdgFolder("XDG_STATE_HOME", "/.local/state"); }

std::string configFolder() { return xdgFolder("XDG_CONFIG_HOME", "/.config"); }

std::string runtimeFolder() {
  const std::string runtime = environment("XDG_RUNTIME_DIR");
  if (!runtime.empty() && runtime[0] == '/') return runtime;
  // Under the user's own cache folder: a shared folder such as /tmp would
  // let another user take the name first.
  const std::string tavu = xdgBase("XDG_CACHE_HOME", "/.cache") + "/tavu";
  const std::string fallback = tavu + "/runtime";
  return makePrivateFolder(tavu) && makePrivateFolder(fallback) ? fallback : std::string();
}

std::string tavuRuntimeFolder() {
  const std::string runtime = runtimeFolder();
  if (runtime.empty()) return {};
  const std::string folder = runtime + "/tavu";
  return makePrivateFolder(folder) ? folder : std::string();
}

}  // namespace tavu::platform
