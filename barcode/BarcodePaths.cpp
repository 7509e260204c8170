#include "barcode/BarcodePaths.h"

#include <QDir>
#include <QFileInfo>

namespace tavu {

QString canonicalPath(const QString& path) {
  // Resolve the longest part that exists; the system resolves ".." after a
  // link there, only the missing rest is cleaned by its text.
  QString existing = QDir::current().absoluteFilePath(path);
  QString missing;
  while (!QFileInfo::exists(existing)) {
    const qsizetype slash = existing.lastIndexOf(u'/');
    missing = existing.mid(slash) + missing;
    existing.truncate(slash);
    if (existing.isEmpty()) existing = QStringLiteral("/");
  }
  return QDir::cleanPath(QFileInfo(existing).canonicalFilePath() + missing);
}

QString pathRelativeTo(const QString& folder, const QString& path) {
  const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
  return path.startsWith(prefix) ? path.mid(prefix.size()) : path;
}

}  // namespace tavu
