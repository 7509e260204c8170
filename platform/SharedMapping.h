#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace tavu::platform {

// A named shared memory mapping of this user: POSIX shared memory
// /<name>.<uid>, mode 0600. The first process to create it fixes its size;
// it lives while any process holds it. Every holder keeps a shared flock on
// the companion lock file /<name>.<uid>.lock, so a process that finds no
// holder knows the object is stale and creates it afresh; the last holder
// to let go removes it.
class SharedMapping {
 public:
  // Opens the mapping, creating it with size bytes when nobody holds it,
  // and maps all of it. Null with error set when it cannot be opened
  // (also when the object or its lock file belongs to another user).
  static std::unique_ptr<SharedMapping> open(const std::string& name, size_t size, std::string* error = nullptr);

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

  // The descriptor that holds the object (for log lines).
  int handle() const { return objectFd_; }

 private:
  SharedMapping(std::string objectName, int objectFd, int lockFd, size_t size);

  const std::string objectName_;
  const int objectFd_;
  const int lockFd_;
  const size_t size_;
  std::byte* data_ = nullptr;
};

}  // namespace tavu::platform
