// The barcode library commands behind their dialogs: which library is
// current, what RecentBarcodeFiles holds, the files written and kept, and
// a print's share in a library that the commands replace.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "barcode/BarcodeManager.h"
#include "barcode/BarcodePaths.h"
#include "dialogs/Dlg_About.h"
#include "main/Version.h"
#include "params/Preferences.h"
#include "tests/main/MainFixture.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/TestFiles.h"

namespace tavu::test {
namespace {

using testing::Contains;

// Runs the library commands on the real user folder. Each test starts the program without
// arguments, with default.tavu as the only recent entry, and then compares the manager, the recent
// list and the files on disk.
class BarcodeCommands : public MainFixture {
 protected:
  void SetUp() override {
    // Makes the user folder as well as classes below it; folders that already exist are no error.
    QDir().mkpath(userFolder() + "/classes");
    Preferences::RecentBarcodeFiles.setValue(QStringList{"default.tavu"});
    start();
  }
  void TearDown() override {
    // These files lie in the user folder and not in the temporary one, so nothing else here
    // deletes them. A test that writes another file there must add its name to this list. Removing
    // a file that was never made merely returns false.
    for (const char* name : {"default.tavu", "near.tavu", "classes/deep.tavu", "notes.tavu", "copy.tavu"})
      QFile::remove(userFolder() + u'/' + name);
  }
  // A library file holding one record of that index.
  static QString library(const QString& path, int index) {
    writeFile(path, QString("<BarcodeData coderange=\"20\" index=\"%1\" path=\"/d/page.svg\" x=\"0.0\" y=\"0.0\" "
                            "width=\"10.0\" height=\"10.0\" px=\"0.75\" py=\"0.5\" pwidth=\"10.0\" pheight=\"7.75\" "
                            "title=\"\" description=\"\"/>\r\n")
                        .arg(index)
                        .toUtf8());
    // The path is handed back so that a call can stand directly as the argument of an open
    // command.
    return path;
  }
  static QStringList recent() { return Preferences::RecentBarcodeFiles.getValues(); }
  QString current() const { return main->getBarcodeManager().getFilePath(); }
};

TEST_F(BarcodeCommands, OpenStoresPathsInTheUserFolderRelativeAndOthersWhole) {
  // The canonical form is needed because the list entry is compared letter by letter, and the
  // temporary folder's path may lead through a symbolic link.
  const QString elsewhere = canonicalPath(folder.path()) + "/far.tavu";
  const std::vector<std::pair<QString, QString>> opened = {
      {library(userFolder() + "/near.tavu", 1), "near.tavu"},
      {library(userFolder() + "/classes/deep.tavu", 2), "classes/deep.tavu"},
      {library(elsewhere, 3), elsewhere}};
  QStringList expected{"default.tavu"};
  // Each opened library goes to the front, so the list ends as far.tavu with its whole path,
  // classes/deep.tavu, near.tavu, default.tavu.
  for (const auto& [path, entry] : opened) {
    main->openBarcodeLibraryFile(path);
    EXPECT_EQ(canonicalPath(current()), canonicalPath(path));
    expected.prepend(entry);
    EXPECT_EQ(recent(), expected);
  }
  // Only the index of the last file is there: opening replaces the library and does not merge the
  // records.
  EXPECT_EQ(main->getBarcodeManager().getIndexArray(), std::vector<int>{3});
}

TEST_F(BarcodeCommands, OpeningTheCurrentLibraryChangesNothingAndAFullListLosesItsLastEntry) {
  // Holding a share keeps the old manager alive, so a new one can't get the same address and equal
  // pointers prove that nothing was reloaded.
  const std::shared_ptr<BarcodeManager> before = main->shareBarcodeManager();
  // The same file by a detour through the parent folder: the command has to compare files, not the
  // spelling of paths.
  main->openBarcodeLibraryFile(userFolder() + "/../TAVU/default.tavu");
  EXPECT_EQ(main->shareBarcodeManager(), before);
  EXPECT_EQ(recent(), QStringList{"default.tavu"});

  // The list already has three entries with a length of 2. Adding near.tavu pushes out c.tavu
  // alone, so three entries remain: one goes for one that comes, and the list isn't cut down to
  // the length.
  Preferences::RecentFilesLength.setValue(int64_t{2});
  Preferences::RecentBarcodeFiles.setValue(QStringList{"a.tavu", "b.tavu", "c.tavu"});
  main->openBarcodeLibraryFile(library(userFolder() + "/near.tavu", 1));
  EXPECT_EQ(recent(), (QStringList{"near.tavu", "a.tavu", "b.tavu"}));
}

TEST_F(BarcodeCommands, TheCurrentLibraryChosenFromTheRecentListMovesFirstWithoutAReload) {
  library(userFolder() + "/near.tavu", 4);
  // The default library is listed here with its whole path. Choosing it puts it first in its
  // relative form and leaves no second entry for the same file.
  Preferences::RecentBarcodeFiles.setValue(QStringList{"near.tavu", userFolder() + "/default.tavu"});
  const std::shared_ptr<BarcodeManager> before = main->shareBarcodeManager();
  main->openRecentBarcodeLibrary(userFolder() + "/default.tavu");
  EXPECT_EQ(main->shareBarcodeManager(), before);
  EXPECT_EQ(recent(), (QStringList{"default.tavu", "near.tavu"}));
  // A relative entry is resolved against the user folder; index 4 shows that the file written
  // above was read.
  main->openRecentBarcodeLibrary("near.tavu");
  EXPECT_EQ(main->getBarcodeManager().getIndexArray(), std::vector<int>{4});
  EXPECT_EQ(recent(), (QStringList{"near.tavu", "default.tavu"}));
}

TEST_F(BarcodeCommands, AFileThatIsNoLibraryIsReportedAndKeepsTheLibraryAndTheList) {
  const QString notes = userFolder() + "/notes.tavu";
  writeFile(notes, "Shopping list\n");
  const std::shared_ptr<BarcodeManager> before = main->shareBarcodeManager();
  main->openBarcodeLibraryFile(notes);
  // The same file is tried by both ways in, the open command with a whole path and the recent list
  // with a relative name.
  main->openRecentBarcodeLibrary("notes.tavu");
  EXPECT_EQ(main->shareBarcodeManager(), before);
  EXPECT_EQ(recent(), QStringList{"default.tavu"});
  EXPECT_EQ(readAll(notes), "Shopping list\n");
}

TEST_F(BarcodeCommands, APrintKeepsItsLibraryWhenTheCommandsReplaceIt) {
  // Takes a share as a print does, so the old manager lives on after the program has dropped it.
  const std::shared_ptr<BarcodeManager> printing = main->shareBarcodeManager();
  main->openBarcodeLibraryFile(library(userFolder() + "/near.tavu", 1));
  EXPECT_NE(main->shareBarcodeManager(), printing);
  // The old library is still empty, so its first record gets index 1 even though near.tavu, the
  // current library, already has a record 1.
  EXPECT_EQ(printing->makeBarcodeData("/d/plan.svg", {0, 0, 10, 10}, {0.75, 0.5, 10, 7.75}).getIndex(), 1);
  printing->save();
  // A new manager reads the file from disk, which shows that the old library was saved to its own
  // path.
  EXPECT_EQ(BarcodeManager(userFolder() + "/default.tavu", userFolder()).getCount(), 1);
}

TEST_F(BarcodeCommands, SaveAsWritesACopyThatBecomesTheLibraryAndComesFirst) {
  // The record is in memory only; finding index 1 in the copy shows that saving wrote the current
  // records.
  main->getBarcodeManager().makeBarcodeData("/d/plan.svg", {0, 0, 10, 10}, {0.75, 0.5, 10, 7.75});
  const QString copy = userFolder() + "/copy.tavu";
  ASSERT_TRUE(main->saveBarcodeLibraryAs(copy));
  EXPECT_EQ(current(), copy);
  EXPECT_EQ(BarcodeManager(copy, userFolder()).getIndexArray(), std::vector<int>{1});
  EXPECT_EQ(recent(), (QStringList{"copy.tavu", "default.tavu"}));
  // Saving the library over its own file asks nothing.
  EXPECT_TRUE(main->saveBarcodeLibraryAs(copy));
  EXPECT_EQ(recent(), (QStringList{"copy.tavu", "default.tavu"}));
}

TEST_F(BarcodeCommands, SaveAsAsksBeforeReplacingAnotherFileAndReportsAFailure) {
  // The file exists and isn't the current library, which is the case that brings up the question.
  const QString other = library(userFolder() + "/near.tavu", 9);
  const QByteArray original = readAll(other);
  // Without a display the question answers Cancel.
  EXPECT_FALSE(main->saveBarcodeLibraryAs(other));
  EXPECT_EQ(readAll(other), original);
  EXPECT_EQ(current(), userFolder() + "/default.tavu");

  // Below a file, no folder can be made.
  const QString unreachable = canonicalPath(write("plain", "x")) + "/lib.tavu";
  EXPECT_FALSE(main->saveBarcodeLibraryAs(unreachable));
  EXPECT_EQ(statusBar(), "can't save file: " + unreachable);
  EXPECT_THAT(spoken(), Contains("can't save file: " + unreachable));
  // A failed save leaves both the current library and the recent list as they were.
  EXPECT_EQ(current(), userFolder() + "/default.tavu");
  EXPECT_EQ(recent(), QStringList{"default.tavu"});
}

TEST_F(BarcodeCommands, TheAboutBoxShowsTheProgramsPictureAndVersion) {
  EXPECT_EQ(Version::getVersion(), "1.2.2 (January 26, 2006)");
  Dlg_About about(nullptr, Version::getVersion());
  EXPECT_TRUE(about.hasPicture());
}

}  // namespace
}  // namespace tavu::test
