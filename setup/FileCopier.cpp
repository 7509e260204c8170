#include "setup/FileCopier.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <utility>
#include <vector>

#include "setup/SetupLog.h"

namespace tavu::setup {

namespace {

// Permission bits of the copies: the medium's, plus what the owner needs
// to replace them later.
constexpr mode_t FILE_KEPT_BITS = 0777;
mode_t fileMode(mode_t source) { return (source & FILE_KEPT_BITS) | S_IWUSR; }
mode_t folderMode(mode_t source) { return (source & FILE_KEPT_BITS) | S_IRWXU; }

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

QString parentOf(const QString& path) { return path.left(path.lastIndexOf(u'/')); }
QString nameOf(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

// A name for a temporary beside destination that no one is likely to take.
QString temporaryBeside(const QString& destination) {
  return parentOf(destination) + "/." + nameOf(destination) + ".tavu-" +
         QString::number(QRandomGenerator::global()->generate64(), 36);
}

// Closes the descriptor when it goes.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
  int release() { return std::exchange(fd, -1); }
};

// Copies the open file in to out; 0 or the error number.
int copyContents(int in, int out) {
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t got = read(in, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) return 0;
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = write(out, buffer.data() + done, static_cast<size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return errno;
      done += put;
    }
  }
}

// Writes a copy of source with the given mode to a new temporary beside
// destination and renames it over destination; 0 or the error number.
int replaceWithCopy(const QString& source, const QString& destination, mode_t mode) {
  Descriptor in{open(encoded(source).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
  if (in.fd < 0) return errno;
  QByteArray temporary = encoded(parentOf(destination) + "/." + nameOf(destination) + ".tavu-XXXXXX");
  Descriptor out{mkostemp(temporary.data(), O_CLOEXEC)};
  if (out.fd < 0) return errno;
  int error = copyContents(in.fd, out.fd);
  if (error == 0 && fchmod(out.fd, mode) != 0) error = errno;
  if (error == 0 && fdatasync(out.fd) != 0) error = errno;
  if (close(out.release()) != 0 && error == 0) error = errno;
  if (error == 0 && rename(temporary.constData(), encoded(destination).constData()) != 0) error = errno;
  if (error != 0) unlink(temporary.constData());
  return error;
}

}  // namespace

FileCopier::FileCopier(SetupLog& log) : log_(log) {}

bool FileCopier::copyFiles(const QString& source, const QString& destination) {
  log_.write(QStringLiteral("CopyFiles('%1', '%2', '%3')\n").arg(source, destination, QStringLiteral("*")));
  struct stat sourceInfo {};
  if (lstat(encoded(source).constData(), &sourceInfo) != 0 || !S_ISDIR(sourceInfo.st_mode)) {
    log_.write(QStringLiteral("source directory does not exist\n"));
    ++failures_;
    return false;
  }
  if (!makeDestinationFolder(destination, folderMode(sourceInfo.st_mode))) {
    log_.write(QStringLiteral("unable to create destination directory\n"));
    ++failures_;
    return false;
  }
  bool allCopied = true;
  const QStringList names =
      QDir(source).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& name : names) {
    const QString from = source + "/" + name;
    const QString to = destination + "/" + name;
    struct stat info {};
    if (lstat(encoded(from).constData(), &info) != 0) {
      reportFailure(from, to, errno);
      allCopied = false;
    } else if (S_ISDIR(info.st_mode)) {
      copyFiles(from, to);
    } else if (!copyEntry(from, to, info)) {
      allCopied = false;
    }
  }
  return allCopied;
}

// The folder must be a folder of its own, never a link to one elsewhere;
// one left without owner rights by an earlier copy gets them back.
bool FileCopier::makeDestinationFolder(const QString& destination, mode_t mode) {
  const QByteArray path = encoded(destination);
  struct stat info {};
  if (lstat(path.constData(), &info) != 0) return mkdir(path.constData(), mode) == 0;
  if (!S_ISDIR(info.st_mode)) return false;
  return (info.st_mode & S_IRWXU) == S_IRWXU || chmod(path.constData(), info.st_mode | S_IRWXU) == 0;
}

bool FileCopier::copyEntry(const QString& source, const QString& destination, const struct stat& info) {
  if (S_ISREG(info.st_mode)) return myCopyFile(source, destination);
  if (S_ISLNK(info.st_mode)) return copyLink(source, destination);
  log_.write(QStringLiteral("Unable to copy '%1' to '%2': not a file, folder or link\n").arg(source, destination));
  ++failures_;
  return false;
}

bool FileCopier::myCopyFile(const QString& source, const QString& destination) {
  log_.write(QStringLiteral("MyCopyFile('%1', %2)\n").arg(source, destination));
  struct stat info {};
  if (lstat(encoded(destination).constData(), &info) == 0)
    log_.write(QStringLiteral("destination file '%1' already exists\n").arg(destination));
  if (lstat(encoded(source).constData(), &info) != 0) {
    reportFailure(source, destination, errno);
    return false;
  }
  if (const int error = replaceWithCopy(source, destination, fileMode(info.st_mode)); error != 0) {
    log_.write(QStringLiteral("CopyFile(%1, %2) failed - .\n").arg(source, destination));
    reportFailure(source, destination, error);
    return false;
  }
  return true;
}

bool FileCopier::copyLink(const QString& source, const QString& destination) {
  log_.write(QStringLiteral("MyCopyFile('%1', %2)\n").arg(source, destination));
  std::vector<char> target(4096);
  const ssize_t length = readlink(encoded(source).constData(), target.data(), target.size() - 1);
  if (length < 0) {
    reportFailure(source, destination, errno);
    return false;
  }
  target[static_cast<size_t>(length)] = '\0';
  QByteArray temporary;
  int error = EEXIST;
  while (error == EEXIST) {
    temporary = encoded(temporaryBeside(destination));
    error = symlink(target.data(), temporary.constData()) == 0 ? 0 : errno;
  }
  if (error == 0 && rename(temporary.constData(), encoded(destination).constData()) != 0) {
    error = errno;
    unlink(temporary.constData());
  }
  if (error != 0) reportFailure(source, destination, error);
  return error == 0;
}

void FileCopier::reportFailure(const QString& source, const QString& destination, int error) {
  log_.writeFailure(QStringLiteral("Unable to copy '%1' to '%2': ").arg(source, destination), error);
  ++failures_;
}

}  // namespace tavu::setup
