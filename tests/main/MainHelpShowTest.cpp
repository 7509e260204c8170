// The Help menu's pages through the desktop's URL handler, and the Show
// menu's toolbar and debug output with their check marks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QTest>
#include <QToolBar>
#include <QUrl>

#include "main/AFrame.h"
#include "params/Preferences.h"
#include "tests/main/MainFixture.h"
#include "tests/support/TestFiles.h"

namespace tavu::test {
namespace {

// Takes the addresses that the desktop would open.
class UrlCatcher : public QObject {
  Q_OBJECT

 public:
  // Qt finds the slot by the name "open" at run time, so renaming it would still compile but catch
  // nothing.
  explicit UrlCatcher(const QString& scheme) : scheme(scheme) {
    QDesktopServices::setUrlHandler(scheme, this, "open");
  }
  // The handler is registered for the whole process and has to go before the object it points to.
  ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(scheme); }

  QList<QUrl> opened;

 public slots:
  void open(const QUrl& url) { opened.append(url); }

 private:
  QString scheme;
};

// Works the menu by item names; both helpers need a started program, as they go through main.
class HelpShow : public MainFixture {
 protected:
  void trigger(const char* item) { main->getMenuItem(item)->trigger(); }
  QAction& item(const char* key) const { return *main->getMenuItem(key); }
};

TEST_F(HelpShow, TheHelpPagesOfTheLanguageOpenInTheDesktopsBrowser) {
  start();
  // From here on file addresses end in the catcher, so no browser opens during the test.
  UrlCatcher files(QStringLiteral("file"));
  trigger("Help");
  trigger("Touch Pad Help");
  // The list is compared as a whole, so the order of the two pages and the absence of further ones
  // count too.
  EXPECT_EQ(files.opened, (QList<QUrl>{QUrl::fromLocalFile(stageFolder() + "/doc/ViewerOnlineHelp/en_US/index.html"),
                                       QUrl::fromLocalFile(stageFolder() + "/doc/TAVUTouchpadHelp/en_US/index.html")}));
  UrlCatcher web(QStringLiteral("https"));
  // Stored in quotes, but the address that is opened must come without them.
  Preferences::OnlineHelpURL.setValue("\"https://help.example.org/tavu\"");
  trigger("Online Help");
  EXPECT_EQ(web.opened, QList<QUrl>{QUrl("https://help.example.org/tavu")});
}

TEST_F(HelpShow, TheToolBarItemShowsAndHidesTheToolBarAndKeepsTheChoice) {
  // Starts hidden, so that the first trigger shows the toolbar and the second hides it.
  Preferences::ShowToolBar.setValue(false);
  start();
  trigger("ToolBar");
  ASSERT_NE(main->getToolBar(), nullptr);
  EXPECT_TRUE(main->getToolBar()->isVisible());
  EXPECT_EQ(main->_getFrame()->toolBarArea(main->getToolBar()), Qt::TopToolBarArea);
  EXPECT_TRUE(Preferences::ShowToolBar.getBoolValue());
  EXPECT_EQ(spoken().last(), "showing ToolBar");
  trigger("ToolBar");
  EXPECT_FALSE(main->getToolBar()->isVisible());
  EXPECT_FALSE(Preferences::ShowToolBar.getBoolValue());
  EXPECT_FALSE(item("ToolBar").isChecked());
  EXPECT_EQ(spoken().last(), "hiding ToolBar");
}

TEST_F(HelpShow, DebugOutputFollowsTheWindowAlsoAfterItsOwnCloseBox) {
  Preferences::ShowDebugWindow.setValue(false);
  start();
  QWidget* debugWindow = nullptr;
  // The window exists from the start, though hidden, and is found among the top-level widgets by
  // its title.
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->windowTitle() == "TAVU Debug Output") debugWindow = window;
  ASSERT_NE(debugWindow, nullptr);
  EXPECT_FALSE(item("Debug Output").isChecked());
  trigger("Debug Output");
  EXPECT_TRUE(debugWindow->isVisible());
  EXPECT_TRUE(item("Debug Output").isChecked());
  EXPECT_TRUE(Preferences::ShowDebugWindow.getBoolValue());
  EXPECT_EQ(spoken().last(), "showing debug window");

  // Closes the window directly and not by the menu. Closing only hides it, so the pointer stays
  // good for the steps below.
  debugWindow->close();
  EXPECT_FALSE(item("Debug Output").isChecked());
  EXPECT_FALSE(Preferences::ShowDebugWindow.getBoolValue());
  // Shows that the item follows the window's real state: had it still counted the window as open,
  // this trigger would hide it instead of showing it.
  trigger("Debug Output");
  EXPECT_TRUE(debugWindow->isVisible());
  EXPECT_TRUE(item("Debug Output").isChecked());
  EXPECT_EQ(spoken().last(), "showing debug window");
  trigger("Debug Output");
  EXPECT_FALSE(debugWindow->isVisible());
  EXPECT_FALSE(item("Debug Output").isChecked());
  EXPECT_EQ(spoken().last(), "hiding debug window");
}

}  // namespace
}  // namespace tavu::test

#include "MainHelpShowTest.moc"
