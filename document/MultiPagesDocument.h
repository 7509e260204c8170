#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tavu {

// A document of several pages, each an SVG file, listed by an HTML index
// file: every line holding a link marker <a href=" names one page, the text
// up to the next double quote, taken relative to the index file's folder.
class MultiPagesDocument {
 public:
  static inline const QString LINK_MARKER = QStringLiteral("<a href=\"");

  explicit MultiPagesDocument(const QString& indexPath);

  // Reads the page list; a file that cannot be read keeps the previous one.
  void parseIndexFile(const QString& indexPath);
  int getPagesCount() const { return pages ? int(pages->size()) : 0; }
  // The page's file; none outside 0 .. count - 1.
  std::optional<QString> getPagePath(int index) const;
  std::optional<QString> getCurrentPagePath() const { return getPagePath(currentPage); }
  int getCurrentPageIndex() const { return currentPage; }
  // Ignored outside 0 .. count - 1.
  void setCurrentPageIndex(int index);

 private:
  QString path;  // the index file's folder and a separator
  std::optional<QStringList> pages;
  int currentPage = -1;
};

}  // namespace tavu
