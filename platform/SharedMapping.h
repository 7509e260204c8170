#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace tavu::platform {

// A named shared mapping of this user's session: the file
// <runtime>/tavu/<name>.map, mode 0600, mapped shared. The first process to
// create it fixes its size; it lives while any process holds it. Every
// holder keeps a shared flock on the file, so a process that finds no
// holder knows the content is stale and makes it afresh; the last holder to
// let go removes it.
class SharedMapping {
 public:
  // Opens the mapping, creating it with size bytes when nobody holds it,
  // and maps all of it. Null with error set when it cannot be opened
  // (also when the file is not a private file of this user).
  static std::unique_ptr<SharedMapping> open(const std::string& name, size_t size, std::string* error = nullptr);

  // Where the mapping of that name lives; "" without a private runtime
  // folder.
  static std::string pathOf(const std::string& name);

  ~SharedMapping();
  SharedMapping(const SharedMapping&) = delete;
  SharedMapping& operator=(const SharedMapping&) = delete;

  // The mapped bytes; null while unmapped.
  std::byte* data() const { return data_; }
  size_t size() const { return size_; }
  bool isMapped() const { return data_ != nullptr; }

  // Unmapping keeps holding the mapping, so it stays alive; map() maps it
  // again.
  void unmap();
  bool map();

  // The descriptor that holds the file (for log lines).
  int handle() const { return fd_; }

 private:
  SharedMapping(std::string path, int fd, size_t size);

  const std::string path_;
  const int fd_;
  const size_t size_;
  std::byte* data_ = nullptr;
};

}  // namespace tavu::platform
