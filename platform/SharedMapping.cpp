#include "platform/SharedMapping.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tavu::platform {

namespace {

bool fail(std::string* error, const std::string& reason) {
  if (error) *error = reason + ": " + std::strerror(errno);
  return false;
}

// Only a regular object of this user that no one else may open is trusted.
bool isPrivate(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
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

// Serialises opening and letting go between processes: a lock on the first
// byte of the lock file, independent of the holders' flocks on it.
class OpenGuard {
 public:
  explicit OpenGuard(int lockFd) : lockFd_(lockFd) { lockFileRegion(lockFd_, F_WRLCK); }
  ~OpenGuard() { lockFileRegion(lockFd_, F_UNLCK); }
  OpenGuard(const OpenGuard&) = delete;
  OpenGuard& operator=(const OpenGuard&) = delete;

 private:
  const int lockFd_;
};

int flockRetrying(int fd, int operation) {
  int result;
  do {
    result = flock(fd, operation);
  } while (result != 0 && errno == EINTR);
  return result;
}

// With the guard held: the existing object when somebody holds it, else a
// new one of size bytes. Leaves a shared flock on lockFd. -1 on failure.
int openOrCreateObject(const std::string& objectName, int lockFd, size_t size, std::string* error) {
  int objectFd = shm_open(objectName.c_str(), O_RDWR | O_CLOEXEC, 0);
  if (objectFd >= 0 && !isPrivate(objectFd)) {
    close(objectFd);
    errno = EACCES;
    fail(error, "shared memory " + objectName + " belongs to someone else");
    return -1;
  }
  if (objectFd >= 0 && flockRetrying(lockFd, LOCK_EX | LOCK_NB) == 0) {
    // Nobody holds it: what is left there is stale.
    close(objectFd);
    shm_unlink(objectName.c_str());
    objectFd = -1;
  }
  if (objectFd < 0) {
    objectFd = shm_open(objectName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (objectFd < 0) {
      fail(error, "cannot create shared memory " + objectName);
      return -1;
    }
    if (fchmod(objectFd, 0600) != 0 || ftruncate(objectFd, static_cast<off_t>(size)) != 0) {
      fail(error, "cannot size shared memory " + objectName);
      close(objectFd);
      shm_unlink(objectName.c_str());
      return -1;
    }
  }
  if (flockRetrying(lockFd, LOCK_SH) != 0) {
    fail(error, "cannot hold shared memory " + objectName);
    close(objectFd);
    return -1;
  }
  return objectFd;
}

}  // namespace

std::unique_ptr<SharedMapping> SharedMapping::open(const std::string& name, size_t size, std::string* error) {
  if (name.empty() || name.find('/') != std::string::npos || size == 0) {
    errno = EINVAL;
    fail(error, "invalid shared memory name or size: " + name);
    return nullptr;
  }
  const std::string objectName = "/" + name + "." + std::to_string(geteuid());
  const std::string lockName = objectName + ".lock";
  const int lockFd = shm_open(lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lockFd < 0) {
    fail(error, "cannot open " + lockName);
    return nullptr;
  }
  if (!isPrivate(lockFd)) {
    close(lockFd);
    errno = EACCES;
    fail(error, "lock file " + lockName + " belongs to someone else");
    return nullptr;
  }
  int objectFd;
  {
    OpenGuard guard(lockFd);
    objectFd = openOrCreateObject(objectName, lockFd, size, error);
  }
  struct stat info {};
  if (objectFd >= 0 && (fstat(objectFd, &info) != 0 || info.st_size <= 0)) {
    errno = EINVAL;
    fail(error, "shared memory " + objectName + " has no size");
    close(objectFd);
    objectFd = -1;
  }
  if (objectFd < 0) {
    close(lockFd);
    return nullptr;
  }
  std::unique_ptr<SharedMapping> mapping(
      new SharedMapping(objectName, objectFd, lockFd, static_cast<size_t>(info.st_size)));
  if (!mapping->map()) {
    fail(error, "cannot map shared memory " + objectName);
    return nullptr;
  }
  return mapping;
}

SharedMapping::SharedMapping(std::string objectName, int objectFd, int lockFd, size_t size)
    : objectName_(std::move(objectName)), objectFd_(objectFd), lockFd_(lockFd), size_(size) {}

SharedMapping::~SharedMapping() {
  unmap();
  {
    OpenGuard guard(lockFd_);
    // Our shared lock goes; an exclusive one then means nobody else holds it.
    if (flockRetrying(lockFd_, LOCK_EX | LOCK_NB) == 0) shm_unlink(objectName_.c_str());
  }
  close(objectFd_);
  close(lockFd_);
}

void SharedMapping::unmap() {
  if (!data_) return;
  munmap(data_, size_);
  data_ = nullptr;
}

bool SharedMapping::map() {
  if (data_) return true;
  void* address = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, objectFd_, 0);
  if (address == MAP_FAILED) return false;
  data_ = static_cast<std::byte*>(address);
  return true;
}

}  // namespace tavu::platform
