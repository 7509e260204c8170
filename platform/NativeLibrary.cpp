#include "platform/NativeLibrary.h"

#include <dlfcn.h>

namespace tavu::platform {

namespace {

std::string lastDlError() {
  const char* text = dlerror();
  return text ? text : "unknown error";
}

}  // namespace

bool NativeLibrary::load(const std::string& path, std::string* error) {
  std::lock_guard lock(mutex_);
  if (handle_) return true;
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    if (error) *error = lastDlError();
    return false;
  }
  path_ = path;
  return true;
}

bool NativeLibrary::isLoaded() const {
  std::lock_guard lock(mutex_);
  return handle_ != nullptr;
}

void* NativeLibrary::symbol(const char* name) const {
  std::lock_guard lock(mutex_);
  if (!handle_) throw BindingError(std::string("can't bind ") + name + ": the library is not loaded");
  dlerror();
  void* address = dlsym(handle_, name);
  if (!address) throw BindingError("can't bind " + std::string(name) + " in " + path_ + ": " + lastDlError());
  return address;
}

}  // namespace tavu::platform
