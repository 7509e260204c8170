#pragma once

#include <mutex>
#include <stdexcept>
#include <string>

namespace tavu::platform {

// A native operation that cannot be bound: its library is not loaded or
// lacks the export.
class BindingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A shared library of the system, loaded by full path. Once loaded it stays
// loaded for the rest of the process, so bound exports stay valid.
class NativeLibrary {
 public:
  // Loads the library at path; a second call answers whether the library
  // is loaded and loads nothing. On failure error says why.
  bool load(const std::string& path, std::string* error = nullptr);
  bool isLoaded() const;
  // The address of the named export; throws BindingError.
  void* symbol(const char* name) const;

 private:
  mutable std::mutex mutex_;
  void* handle_ = nullptr;
  std::string path_;
};

}  // namespace tavu::platform
