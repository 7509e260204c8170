#include "document/MultiPagesDocument.h"

#include "util/StandardStreams.h"
#include "util/TextLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavu {

MultiPagesDocument::MultiPagesDocument(const QString& indexPath)
    : path(QFileInfo(indexPath).path() + QDir::separator()) {
  parseIndexFile(indexPath);
}

void MultiPagesDocument::parseIndexFile(const QString& indexPath) {
  QFile file(indexPath);
  const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  if (file.error() != QFileDevice::NoError) {
    out().println("MultiPagesDocument: cannot read " + indexPath + ": " + file.errorString());
    return;
  }
  QStringList names;
  // Bytes that are not UTF-8 become replacement characters.
  for (const QString& line : splitLines(QString::fromUtf8(bytes))) {
    out().println("line:" + line);
    const qsizetype i1 = line.indexOf(LINK_MARKER);
    out().println("index1: " + QString::number(i1));
    if (i1 < 0) continue;
    const qsizetype i2 = line.indexOf(u'"', i1 + LINK_MARKER.size());
    out().println("index2: " + QString::number(i2));
    if (i2 < 0) continue;
    const QString name = line.mid(i1 + LINK_MARKER.size(), i2 - i1 - LINK_MARKER.size());
    out().println("name: " + name);
    names.append(name);
  }
  if (names.isEmpty()) {
    pages.reset();
    return;
  }
  pages = names;
  currentPage = 0;
}

std::optional<QString> MultiPagesDocument::getPagePath(int index) const {
  if (index < 0 || index >= getPagesCount()) return std::nullopt;
  return path + pages->at(index);
}

void MultiPagesDocument::setCurrentPageIndex(int index) {
  if (index >= 0 && index < getPagesCount()) currentPage = index;
}

}  // namespace tavu
