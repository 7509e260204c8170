#include "util/WholeFile.h"

#include <QSaveFile>
#include <cerrno>

namespace tavu {

namespace {

bool fail(QSaveFile& file, QString* error, const QString& reason) {
  if (error) *error = reason;
  file.cancelWriting();
  return false;
}

}  // namespace

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error) {
  QSaveFile file(path);
  // Unbuffered: a buffered device can lose a short write (a full disk) at
  // its flush and still commit; unbuffered, the short count shows here.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return fail(file, error, file.errorString());
  errno = 0;
  if (file.write(bytes) != bytes.size())
    return fail(file, error, QStringLiteral("short write: ") + qt_error_string(errno));
  if (!file.commit()) return fail(file, error, file.errorString());
  return true;
}

}  // namespace tavu
