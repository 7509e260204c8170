// The speaking file chooser: what it lists, the type-ahead, going into and
// out of folders, and the answer of each way of closing it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <functional>

#include "dialogs/Dlg_FileSpeaking.h"
#include "speechui/SList.h"
#include "speechui/STextField.h"
#include "tests/speechui/SpeakingFixture.h"
#include "tests/support/TestFiles.h"

namespace tavu::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

class FileSpeaking : public SpeakingFixture {
 protected:
  FileSpeaking() {
    for (const char* name : {"Docs/inner.svg", "apps/x.txt", "b.SVG", "a.svg", "c.txt", "Z.svgz", "dog.svg",
                             "door.svg", "dot.svg", ".hidden.svg"})
      writeFile(folder.filePath(name), "x");
  }
  static QStringList entries(const Dlg_FileSpeaking& chooser) {
    QStringList texts;
    for (int i = 0; i < chooser.getList().count(); ++i) texts.append(chooser.getList().item(i)->text());
    return texts;
  }
  static QString selected(const Dlg_FileSpeaking& chooser) {
    const QList<QListWidgetItem*> items = chooser.getList().selectedItems();
    return items.isEmpty() ? QString() : items.front()->text();
  }
  // A key typed into the list at the time (milliseconds).
  static void type(Dlg_FileSpeaking& chooser, QChar character, qint64 time) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
    press.setTimestamp(quint64(time));
    QApplication::sendEvent(&chooser.getList(), &press);
  }
  // Shows the chooser and runs the steps while it is open; its answer.
  static bool showWith(Dlg_FileSpeaking& chooser, const std::function<void()>& steps) {
    QTimer::singleShot(0, &chooser, [&] {
      EXPECT_TRUE(QTest::qWaitForWindowActive(&chooser));
      steps();
      if (chooser.isVisible()) chooser.close();
    });
    return chooser.showOpenDialog(nullptr);
  }
};

TEST_F(FileSpeaking, ListsUpThenFoldersThenTheFilesThatPassTheFilterEachIgnoringCase) {
  Dlg_FileSpeaking chooser(folder.path(), nullptr);
  chooser.setFilters({".svg", ".svgz"});
  chooser.rescanDirectory();
  EXPECT_THAT(entries(chooser), ElementsAre("..", "apps/", "Docs/", ".hidden.svg", "a.svg", "b.SVG", "dog.svg",
                                            "door.svg", "dot.svg", "Z.svgz"));
  EXPECT_EQ(chooser.getDirectory(), folder.path());
  EXPECT_EQ(chooser.getDirField().text(), folder.path());
  chooser.setFilters({});
  chooser.rescanDirectory();
  EXPECT_TRUE(entries(chooser).contains("c.txt"));
}

TEST_F(FileSpeaking, AStartPathThatNamesAFileListsItsFolder) {
  Dlg_FileSpeaking chooser(folder.filePath("Docs/missing.svg"), nullptr);
  chooser.rescanDirectory();
  EXPECT_EQ(chooser.getDirectory(), folder.filePath("Docs"));
  EXPECT_THAT(entries(chooser), ElementsAre("..", "inner.svg"));
  Dlg_FileSpeaking dotted(folder.path() + "/Docs/.", nullptr);
  EXPECT_EQ(dotted.getDirectory(), folder.filePath("Docs"));
}

TEST_F(FileSpeaking, AFolderThatCannotBeReadListsOnlyUp) {
  Dlg_FileSpeaking chooser(folder.filePath("gone/drawing.svg"), nullptr);
  chooser.rescanDirectory();
  EXPECT_THAT(entries(chooser), ElementsAre(".."));
}

// Keys typed at times (ms), and the entry then selected.
struct TypeAheadCase {
  const char* name;
  std::vector<std::pair<char, qint64>> keys;
  const char* selected;
};

void PrintTo(const TypeAheadCase& c, std::ostream* os) { *os << c.name; }

class TypeAhead : public FileSpeaking, public testing::WithParamInterface<TypeAheadCase> {};

TEST_P(TypeAhead, SelectsTheFirstEntryFromTheSelectionDownThatBeginsWithThePrefix) {
  Dlg_FileSpeaking chooser(folder.path(), nullptr);
  chooser.rescanDirectory();
  said();
  for (const auto& [key, time] : GetParam().keys) type(chooser, QChar(key), time);
  EXPECT_EQ(selected(chooser), GetParam().selected);
  EXPECT_EQ(said().last(), GetParam().selected);
}

INSTANTIATE_TEST_SUITE_P(
    Dlg_FileSpeaking, TypeAhead,
    testing::Values(TypeAheadCase{"OneLetter", {{'d', 5000}}, "Docs/"},
                    TypeAheadCase{"TwoLettersWithinASecond", {{'d', 5000}, {'o', 5900}, {'g', 6000}}, "dog.svg"},
                    TypeAheadCase{"CapitalsAsSmallLetters", {{'D', 5000}, {'O', 5100}, {'O', 5200}}, "door.svg"},
                    TypeAheadCase{"WithinASecondThePrefixGrows", {{'d', 5000}, {'z', 5900}}, "Docs/"},
                    TypeAheadCase{"APauseStartsANewSearch", {{'d', 5000}, {'z', 6500}}, "Z.svgz"},
                    TypeAheadCase{"APauseThenAMatch", {{'a', 5000}, {'b', 6500}}, "b.SVG"},
                    TypeAheadCase{"ABlankResetsThePrefix", {{'d', 5000}, {' ', 5100}, {'z', 5200}}, "Z.svgz"},
                    TypeAheadCase{"NoMatchKeepsTheSelection", {{'d', 5000}, {'x', 5100}}, "Docs/"},
                    TypeAheadCase{"TheSearchDoesNotWrap", {{'z', 5000}, {'a', 7000}}, "Z.svgz"}),
    [](const testing::TestParamInfo<TypeAheadCase>& info) { return std::string(info.param.name); });

TEST_F(FileSpeaking, OkGoesIntoAFolderAndUpAgainWithTheEntryByWhichItWasEntered) {
  Dlg_FileSpeaking chooser(folder.path(), nullptr);
  const bool answer = showWith(chooser, [&] {
    type(chooser, 'd', 5000);
    ASSERT_EQ(chooser.getFile(), "Docs/");
    chooser.execSelection();
    EXPECT_EQ(chooser.getDirectory(), folder.filePath("Docs"));
    EXPECT_EQ(selected(chooser), "..");
    EXPECT_EQ(chooser.getFile(), "");
    chooser.execSelection();  // ".." and no name: up
    EXPECT_EQ(chooser.getDirectory(), folder.path());
    EXPECT_EQ(selected(chooser), "Docs/");
    QTest::keyClick(&chooser.getList(), Qt::Key_Backspace);
    EXPECT_EQ(chooser.getDirectory(), QFileInfo(folder.path()).path());
    EXPECT_TRUE(chooser.isVisible());
  });
  EXPECT_FALSE(answer);
}

TEST_F(FileSpeaking, BackspaceAtTheRootDoesNothing) {
  Dlg_FileSpeaking chooser("/", nullptr);
  chooser.rescanDirectory();
  chooser.goUp();
  EXPECT_EQ(chooser.getDirectory(), "/");
}

TEST_F(FileSpeaking, EnterOnAFileAcceptsItAndTheChooserOnlyHides) {
  Dlg_FileSpeaking chooser(folder.path(), nullptr);
  const bool answer = showWith(chooser, [&] {
    EXPECT_TRUE(chooser.getDirField().hasFocus());
    chooser.getList().setFocus();
    type(chooser, 'b', 5000);
    QTest::keyClick(&chooser.getList(), Qt::Key_Return);
  });
  EXPECT_TRUE(answer);
  EXPECT_EQ(chooser.getFile(), "b.SVG");
  EXPECT_EQ(chooser.getDirectory(), folder.path());
  EXPECT_EQ(chooser.windowTitle(), "Open File");
  EXPECT_THAT(said(), testing::IsSupersetOf(QStringList{"Dialog File Open", "Current Directory: " + folder.path(), "b.SVG"}));
}

TEST_F(FileSpeaking, ATypedNameIsAcceptedAsItStands) {
  Dlg_FileSpeaking chooser(folder.path(), nullptr);
  EXPECT_TRUE(showWith(chooser, [&] {
    chooser.getFileField().setText("new name.svg");
    chooser.execSelection();
  }));
  EXPECT_EQ(chooser.getFile(), "new name.svg");
}

TEST_F(FileSpeaking, EscapeAndTheCloseBoxAnswerNoAlsoAfterAnEarlierYes) {
  Dlg_FileSpeaking chooser(folder.path(), nullptr);
  EXPECT_TRUE(showWith(chooser, [&] {
    type(chooser, 'b', 5000);
    chooser.execSelection();
  }));
  EXPECT_FALSE(showWith(chooser, [&] { QTest::keyClick(&chooser.getList(), Qt::Key_Escape); }));
  EXPECT_FALSE(showWith(chooser, [&] { chooser.close(); }));
  // The second show started in the folder last listed.
  EXPECT_EQ(chooser.getDirectory(), folder.path());
}

TEST_F(FileSpeaking, SaysItsSaveTitleAndIsMarkedAsASpeakingDialog) {
  Dlg_FileSpeaking chooser(folder.path(), nullptr);
  QTimer::singleShot(0, &chooser, [&] { chooser.close(); });
  EXPECT_FALSE(chooser.showSaveDialog(nullptr));
  EXPECT_EQ(chooser.windowTitle(), "Save File As");
  EXPECT_EQ(said().front(), "Dialog File Save As");
  EXPECT_EQ(chooser.accessibleDescription(), SDialog::ACCESSIBLE_DESCRIPTION);
}

}  // namespace
}  // namespace tavu::test
