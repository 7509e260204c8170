#pragma once

#include <QPageLayout>
#include <QPainter>

namespace tavu {

// What a printer job prints: it is asked for pages 0, 1, ... until it
// answers that a page does not exist. The painter works in points from the
// page's top-left corner.
class Printable {
 public:
  static constexpr int PAGE_EXISTS = 0;
  static constexpr int NO_SUCH_PAGE = 1;

  virtual ~Printable() = default;
  // Paints the page and answers PAGE_EXISTS, or answers NO_SUCH_PAGE.
  virtual int print(QPainter& graphics, const QPageLayout& pageFormat, int pageIndex) = 0;
};

}  // namespace tavu
