#include "platform/SharedMapping.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Folders.h"

namespace tavu::platform {

namespace {

bool fail(std::string* error, const std::string& reason) {
  if (error) *error = reason + ": " + std::strerror(errno);
  return false;
}

// Only a regular file of this user that no one else may open is trusted.
bool isPrivate(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

// Whether path still names the file open at fd: the last holder may have
// removed it meanwhile.
bool isStillAt(int fd, const std::string& path) {
  struct stat opened {}, named {};
  return fstat(fd, &opened) == 0 && lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
         opened.st_ino == named.st_ino;
}

int lockFileRegion(int fd, short type) {
  struct flock region {};
  region.l_type = type;
  region.l_whence = SEEK_SET;
  region.l_start = 0;
  region.l_len = 1;
  int result;
  do {
    result = fcntl(fd, F_OFD_SETLKW, &region);
  } while (result != 0 && errno == EINTR);
  return result;
}

// Serialises opening and letting go between processes: a record lock on
// the first byte, independent of the holders' flocks on the file.
class OpenGuard {
 public:
  explicit OpenGuard(int fd) : fd_(fd) { lockFileRegion(fd_, F_WRLCK); }
  ~OpenGuard() { lockFileRegion(fd_, F_UNLCK); }
  OpenGuard(const OpenGuard&) = delete;
  OpenGuard& operator=(const OpenGuard&) = delete;

 private:
  const int fd_;
};

int flockRetrying(int fd, int operation) {
  int result;
  do {
    result = flock(fd, operation);
  } while (result != 0 && errno == EINTR);
  return result;
}

// With the guard held: keeps the content when somebody holds the file,
// else makes it afresh with size bytes; then holds it too.
bool hold(int fd, const std::string& path, size_t size, std::string* error) {
  if (flockRetrying(fd, LOCK_EX | LOCK_NB) == 0) {
    // Nobody holds it: what is there is stale.
    if (ftruncate(fd, 0) != 0 || ftruncate(fd, static_cast<off_t>(size)) != 0)
      return fail(error, "cannot size " + path);
  }
  return flockRetrying(fd, LOCK_SH) == 0 || fail(error, "cannot hold " + path);
}

// The file at path, held; -1 on failure.
int openHeld(const std::string& path, size_t size, std::string* error) {
  for (;;) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      fail(error, "cannot open " + path);
      return -1;
    }
    if (!isPrivate(fd)) {
      close(fd);
      errno = EACCES;
      fail(error, path + " belongs to someone else or is not private");
      return -1;
    }
    bool held = false, removed = false;
    {
      OpenGuard guard(fd);
      removed = !isStillAt(fd, path);
      held = !removed && hold(fd, path, size, error);
    }
    if (held) return fd;
    close(fd);
    if (!removed) return -1;
  }
}

}  // namespace

std::string SharedMapping::pathOf(const std::string& name) {
  const std::string folder = tavuRuntimeFolder();
  return folder.empty() ? std::string() : folder + "/" + name + ".map";
}

std::unique_ptr<SharedMapping> SharedMapping::open(const std::string& name, size_t size, std::string* error) {
  if (name.empty() || name.find('/') != std::string::npos || size == 0) {
    errno = EINVAL;
    fail(error, "invalid shared mapping name or size: " + name);
    return nullptr;
  }
  const std::string path = pathOf(name);
  if (path.empty()) {
    errno = EACCES;
    fail(error, "no private runtime folder for " + name);
    return nullptr;
  }
  const int fd = openHeld(path, size, error);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (fstat(fd, &info) != 0 || info.st_size <= 0) {
    errno = EINVAL;
    fail(error, path + " has no size");
    close(fd);
    return nullptr;
  }
  std::unique_ptr<SharedMapping> mapping(new SharedMapping(path, fd, static_cast<size_t>(info.st_size)));
  if (!mapping->map()) {
    fail(error, "cannot map " + path);
    return nullptr;
  }
  return mapping;
}

SharedMapping::SharedMapping(std::string path, int fd, size_t size) : path_(std::move(path)), fd_(fd), size_(size) {}

SharedMapping::~SharedMapping() {
  unmap();
  {
    OpenGuard guard(fd_);
    // Our shared lock goes; an exclusive one then means nobody else holds it.
    if (flockRetrying(fd_, LOCK_EX | LOCK_NB) == 0 && isStillAt(fd_, path_)) unlink(path_.c_str());
  }
  close(fd_);
}

void SharedMapping::unmap() {
  if (!data_) return;
  munmap(data_, size_);
  data_ = nullptr;
}

bool SharedMapping::map() {
  if (data_) return true;
  void* address = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
  if (address == MAP_FAILED) return false;
  data_ = static_cast<std::byte*>(address);
  return true;
}

}  // namespace tavu::platform
