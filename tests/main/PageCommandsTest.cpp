// The page commands on a page index: next and previous page, the page
// items enabled where they can act, and selection mode before each load.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>

#include "barcode/BarcodePaths.h"
#include "document/MultiPagesDocument.h"
#include "params/Preferences.h"
#include "tests/main/MainFixture.h"
#include "tests/support/QStringPrinter.h"

namespace tavu::test {
namespace {

using testing::Contains;
using testing::Not;

class PageCommands : public MainFixture {
 protected:
  // An index of three pages, each a drawing titled by its number.
  void SetUp() override {
    for (const char* page : {"1", "2", "3"})
      pages.append(canonicalPath(write(QString("page%1.svg").arg(page),
                                       drawing(QByteArray("<title>Page ") + page + "</title><rect width='10' height='10'/>"))));
    index = write("book.htm",
                  "<p><a href=\"page1.svg\">one</a></p>\n<p><a href=\"page2.svg\">two</a></p>\n"
                  "<p><a href=\"page3.svg\">three</a></p>\n");
    start({index}, pages[0]);
  }
  void command(const QString& item) { main->getMenuItem(item)->trigger(); }
  // The page items' states: Previous, Next, Go To.
  std::vector<bool> pageItems() const {
    return {main->getMenuItem("Previous Page")->isEnabled(), main->getMenuItem("Next Page")->isEnabled(),
            main->getMenuItem("Go To Page...")->isEnabled()};
  }

  QStringList pages;
  QString index;
};

TEST_F(PageCommands, NextAndPreviousStepThroughThePagesAndStopAtTheEnds) {
  EXPECT_EQ(pageItems(), (std::vector<bool>{false, true, true}));
  command("Next Page");
  waitUntilShown(pages[1]);
  EXPECT_EQ(spoken().last(), "Document loaded. Title: Page 2");
  EXPECT_EQ(pageItems(), (std::vector<bool>{true, true, true}));
  command("Next Page");
  waitUntilShown(pages[2]);
  EXPECT_EQ(pageItems(), (std::vector<bool>{true, false, true}));
  // The command itself does nothing past the last page.
  main->getMenuItem("Next Page")->setEnabled(true);
  command("Next Page");
  EXPECT_EQ(main->getMultiPagesDocument()->getCurrentPageIndex(), 2);
  command("Previous Page");
  waitUntilShown(pages[1]);
  command("Previous Page");
  waitUntilShown(pages[0]);
  EXPECT_EQ(pageItems(), (std::vector<bool>{false, true, true}));
  main->getMenuItem("Previous Page")->setEnabled(true);
  command("Previous Page");
  EXPECT_EQ(main->getMultiPagesDocument()->getCurrentPageIndex(), 0);
  // Each load said once; selection mode switched on silently.
  EXPECT_EQ(spoken().count("Document loaded. Title: Page 2"), 2);
  EXPECT_EQ(spoken().count("Document loaded. Title: Page 1"), 1);
  EXPECT_THAT(spoken(), Not(Contains("Selection mode")));
}

TEST_F(PageCommands, APageCommandEndsAnotherPointerModeBeforeItLoads) {
  Preferences::AccessibilityMode.setValue(true);
  command("Zoom Rectangle");
  command("Next Page");
  waitUntilShown(pages[1]);
  command("Selection Mode");
  EXPECT_EQ(spoken().last(), "Selection mode");
}

TEST_F(PageCommands, ADrawingOrAnIndexOfOnePageDisablesThePageItems) {
  main->loadFile(pages[2]);
  waitUntilShown(pages[2]);
  EXPECT_EQ(pageItems(), (std::vector<bool>{false, false, false}));
  const QString single = write("single.htm", "<a href=\"page3.svg\">only</a>\n");
  main->loadFile(single);
  waitUntilShown(pages[2]);
  EXPECT_EQ(pageItems(), (std::vector<bool>{false, false, false}));
  // Forced on, the commands still do nothing.
  for (const char* item : {"Next Page", "Previous Page", "Go To Page..."}) {
    main->getMenuItem(item)->setEnabled(true);
    command(item);
  }
  EXPECT_EQ(main->getMultiPagesDocument()->getCurrentPageIndex(), 0);
}

}  // namespace
}  // namespace tavu::test
