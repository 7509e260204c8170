// The page commands of a page index: next, previous and a page chosen by
// its number.
#include <QAction>

#include "dialogs/Dlg_Choice.h"
#include "document/MultiPagesDocument.h"
#include "main/AFrame.h"
#include "main/Main.h"
#include "util/StandardStreams.h"

namespace tavu {

void Main::nextPage() {
  if (!multiPagesDocument) return;
  const int index = multiPagesDocument->getCurrentPageIndex();
  if (index < multiPagesDocument->getPagesCount() - 1) showPage(index + 1);
}

void Main::previousPage() {
  if (!multiPagesDocument) return;
  const int index = multiPagesDocument->getCurrentPageIndex();
  if (index > 0) showPage(index - 1);
}

// The current page is offered first; choosing it loads it again.
void Main::goToPage() {
  if (!multiPagesDocument || multiPagesDocument->getPagesCount() <= 1) return;
  QStringList numbers;
  for (int page = 1; page <= multiPagesDocument->getPagesCount(); ++page) numbers.append(QString::number(page));
  Dlg_Choice dialog(frame, QStringLiteral("Jump to Page"), QStringLiteral("Page"),
                    QStringLiteral("Select page to jump to"), numbers, multiPagesDocument->getCurrentPageIndex());
  const std::optional<int> chosen = dialog.ask();
  if (!chosen) return;
  out().println("new page: " + QString::number(*chosen));
  showPage(*chosen);
}

// Selection mode first, silently, as for any load: no other pointer mode
// may keep nodes of the tree that the load replaces.
void Main::showPage(int index) {
  setSelectionMode();
  multiPagesDocument->setCurrentPageIndex(index);
  if (const std::optional<QString> path = multiPagesDocument->getCurrentPagePath()) loadSVGFile(*path);
}

void Main::initPagesMenu() {
  const int count = multiPagesDocument ? multiPagesDocument->getPagesCount() : 0;
  const int index = multiPagesDocument ? multiPagesDocument->getCurrentPageIndex() : 0;
  miGoToPage->setEnabled(count > 1);
  miPrevPage->setEnabled(count > 1 && index > 0);
  miNextPage->setEnabled(count > 1 && index < count - 1);
}

}  // namespace tavu
