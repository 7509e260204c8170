#include "document/FileItem.h"

#include "util/QSort.h"

#include <QFileInfo>

namespace tavu {

int FileItem::NameComparator::compare(const FileItem& a, const FileItem& b) const {
  return a.name.compare(b.name, Qt::CaseInsensitive);
}

FileItem::FileItem(const QString& path) : name(QFileInfo(path).fileName()), path(path) {}

std::vector<FileItem> FileItem::makeFileItems(const QStringList& paths) {
  std::vector<FileItem> items(paths.begin(), paths.end());
  QSort::quickSort(items, 0, long(items.size()) - 1, NameComparator());
  return items;
}

}  // namespace tavu
