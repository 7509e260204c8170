// File > Open in the program's own chooser, Reload of each kind of
// document, the page items and the recent list after a failed load.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "barcode/BarcodePaths.h"
#include "dialogs/Dlg_File.h"
#include "dialogs/Dlg_FileSpeaking.h"
#include "document/KestoDocument.h"
#include "document/MultiPagesDocument.h"
#include "params/Preferences.h"
#include "speechui/SList.h"
#include "speechui/STextField.h"
#include "tests/main/MainFixture.h"
#include "tests/support/TestFiles.h"

namespace tavu::test {
namespace {

// Drives the File menu by its item names. The chooser's mode is a static setting that outlives a
// test, so the fixture notes it when it is made and puts it back at the end.
class FileCommands : public MainFixture {
 protected:
  ~FileCommands() override { Dlg_File::setUIMode(mode); }

  void trigger(const char* item) { main->getMenuItem(item)->trigger(); }
  // Opens the file named in the own chooser; none: cancels it.
  void openInOwnChooser(const QString& name) {
    // The timer is set before the menu item is triggered, because the modal chooser runs its own
    // event loop and the call has to come from inside it. The name is captured by value, as the
    // lambda runs later.
    QTimer::singleShot(0, [name] {
      auto* chooser = dynamic_cast<Dlg_FileSpeaking*>(QApplication::activeModalWidget());
      ASSERT_NE(chooser, nullptr);
      // Called through QDialog, where reject() is public; being virtual, it still reaches an
      // override.
      if (name.isEmpty()) return static_cast<QDialog*>(chooser)->reject();
      chooser->getFileField().setText(name);
      chooser->execSelection();
    });
    trigger("Open...");
  }
  static QStringList recentFiles() { return Preferences::RecentFiles.getValues(); }

  const int mode = Dlg_File::getUIMode();
};

TEST_F(FileCommands, OpenStartsInTheLastFolderAndKeepsTheChosenOne) {
  Preferences::FileDialogMode.setValue("TAVU");
  const QString drawings = folder.filePath("drawings");
  writeFile(drawings + "/map.svg", readAll(sample("map.svg")));
  // The preference is stored in quotes, and getStrippedValue() below gives it back without them.
  Preferences::LastOpenFolder.setValue("\"" + drawings + "\"");
  start();
  EXPECT_TRUE(main->getMenuItem("Open...")->isEnabled());
  // The bare name is enough because the chooser starts in the last folder.
  openInOwnChooser("map.svg");
  waitUntilShown(canonicalPath(drawings + "/map.svg"));
  EXPECT_EQ(Preferences::LastOpenFolder.getStrippedValue(), drawings);
  EXPECT_EQ(recentFiles().front(), canonicalPath(drawings + "/map.svg"));

  openInOwnChooser(QString());
  // A cancel gives no event to wait for, so a short fixed wait lets a load started by mistake show
  // itself.
  QTest::qWait(100);
  EXPECT_EQ(main->getDocument().getFilePath(), canonicalPath(drawings + "/map.svg"));
}

TEST_F(FileCommands, ReloadOfTheNewDocumentMakesItAgainAndLeavesTheRecentList) {
  Preferences::RecentFiles.setValue(QStringList{"a.svg"});
  start();
  trigger("Reload...");
  // Path and title are the same before and after the reload, so only the speech tells that it is
  // done. The first load's announcement can't be mistaken for it, since spoken() leaves out what
  // came before the mark.
  ASSERT_TRUE(QTest::qWaitFor([&] { return spoken().contains("Document loaded. No title."); }, 10000));
  EXPECT_EQ(main->getDocument().getFilePath(), Main::NEW_FILE);
  EXPECT_EQ(recentFiles(), QStringList{"a.svg"});
  EXPECT_EQ(title(), "TAVU Viewer [new_file] no title");
}

TEST_F(FileCommands, ReloadInAPageIndexReloadsTheCurrentPageAndKeepsTheIndex) {
  for (const char* name : {"pages.htm", "map.svg", "flower.svg"})
    writeFile(folder.filePath(name), readAll(sample(name)));
  // The argument is the page index, but what appears is its first page, so the awaited path is
  // given separately.
  start({folder.filePath("pages.htm")}, canonicalPath(folder.filePath("map.svg")));
  const MultiPagesDocument* pages = main->getMultiPagesDocument();
  ASSERT_NE(pages, nullptr);
  EXPECT_TRUE(main->getMenuItem("Go To Page...")->isEnabled());
  EXPECT_TRUE(main->getMenuItem("Next Page")->isEnabled());
  EXPECT_FALSE(main->getMenuItem("Previous Page")->isEnabled());
  trigger("Reload...");
  ASSERT_TRUE(QTest::qWaitFor([&] { return spoken().contains("Document loaded. Title: Town map"); }, 10000));
  // The same object is still there: the reload replaced the page and not the index around it.
  EXPECT_EQ(main->getMultiPagesDocument(), pages);
  EXPECT_EQ(main->getDocument().getFilePath(), canonicalPath(folder.filePath("map.svg")));

  // This is the sample in the source tree, not the copy beside the index. Loaded by its own path,
  // it leaves the page index, and the page items go off.
  main->loadFile(sample("flower.svg"));
  waitUntilShown(canonicalPath(sample("flower.svg")));
  for (const char* item : {"Go To Page...", "Next Page", "Previous Page"})
    EXPECT_FALSE(main->getMenuItem(item)->isEnabled()) << item;
}

TEST_F(FileCommands, AFailedLoadPutsBackWhatItPushedOutOfAFullRecentList) {
  Preferences::RecentFilesLength.setValue(int64_t{3});
  start();
  // Set after start(), so that the loading of the first document can't change the list.
  Preferences::RecentFiles.setValue(QStringList{"one.svg", "two.svg", "three.svg"});
  const QString missing = folder.filePath("missing.svg");
  main->loadFile(missing);
  // The entry is made as soon as the load begins, before it is known to fail. At a length of 3
  // this pushes out three.svg, which the failure has to bring back.
  EXPECT_EQ(recentFiles(), (QStringList{canonicalPath(missing), "one.svg", "two.svg"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return statusBar().endsWith("loading failed."); }, 10000));
  EXPECT_EQ(recentFiles(), (QStringList{"one.svg", "two.svg", "three.svg"}));
}

}  // namespace
}  // namespace tavu::test
