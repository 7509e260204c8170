#pragma once

#include "util/Comparator.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tavu {

// A file path with its file name, for the lists of recent files and
// libraries: shown and spoken by its name.
class FileItem {
 public:
  // Orders items by name, ignoring case.
  class NameComparator : public Comparator<FileItem> {
   public:
    int compare(const FileItem& a, const FileItem& b) const override;
  };

  explicit FileItem(const QString& path);

  // One item per path, sorted by name; empty for no paths.
  static std::vector<FileItem> makeFileItems(const QStringList& paths);

  const QString& getName() const { return name; }
  const QString& getPath() const { return path; }
  QString toString() const { return name; }

 private:
  QString name;
  QString path;
};

}  // namespace tavu
