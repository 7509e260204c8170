// The recent-libraries list, the about box and the open-from-index dialog,
// driven by keys: what they say, what OK, Cancel and Delete leave in the
// list setting, and which library and record they hand back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QPushButton>
#include <QTimer>
#include <QTest>

#include "barcode/BarcodeManager.h"
#include "dialogs/Dlg_About.h"
#include "dialogs/Dlg_File.h"
#include "dialogs/Dlg_OpenFromIndex.h"
#include "dialogs/Dlg_Recent.h"
#include "params/ParameterStringArray.h"
#include "params/ParameterStringEditor.h"
#include "speechui/SButton.h"
#include "speechui/SChoice.h"
#include "speechui/SList.h"
#include "tests/speechui/SpeakingFixture.h"
#include "tests/support/TestFiles.h"

namespace tavu::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class LibraryDialogs : public SpeakingFixture {
 protected:
  static void type(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
  static void waitForFocus(QWidget* widget) {
    ASSERT_TRUE(QTest::qWaitFor([widget] { return widget->hasFocus(); }));
  }
  // Opened as edit() opens it, without waiting for it to close; first
  // takes the focus.
  template <typename Dialog>
  static void open(Dialog& dialog, QWidget* first) {
    dialog.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    waitForFocus(first);
  }
  static QStringList items(const QListWidget& list) {
    QStringList texts;
    for (int row = 0; row < list.count(); ++row) texts << list.item(row)->text();
    return texts;
  }
  static QStringList items(const QComboBox& choice) {
    QStringList texts;
    for (int i = 0; i < choice.count(); ++i) texts << choice.itemText(i);
    return texts;
  }
  QString userFolder() const { return folder.path(); }
  // A library file of the user folder holding records of these indexes.
  QString writeLibrary(const QString& name, const std::vector<int>& indexes) const {
    QByteArray text;
    for (const int index : indexes)
      text += QString("<BarcodeData coderange=\"20\" index=\"%1\" path=\"page%1.svg\" x=\"0.0\" y=\"0.0\" "
                      "width=\"100.0\" height=\"80.0\" px=\"0.75\" py=\"0.5\" pwidth=\"10.0\" pheight=\"7.75\" "
                      "title=\"\" description=\"\"/>\r\n")
                  .arg(index)
                  .toUtf8();
    const QString path = folder.filePath(name);
    writeFile(path, text);
    return path;
  }

  ParameterStringArray recent{"RecentBarcodeFiles", ""};
};

TEST_F(LibraryDialogs, RecentListIsSortedAndPreselectsItsEntryInAnyLetterCase) {
  recent.setValue(QStringList{"zoo.tavu", "/data/Class.tavu", "b.tavu"});
  Dlg_Recent dialog(nullptr, recent, QString("/DATA/class.tavu"));
  EXPECT_EQ(dialog.windowTitle(), "Select From the List");
  EXPECT_EQ(items(*dialog.getList()), (QStringList{"b.tavu", "Class.tavu", "zoo.tavu"}));
  open(dialog, dialog.getList());
  EXPECT_THAT(said(), ElementsAre("List: recent files,selected: Class.tavu"));
  type(Qt::Key_Down);
  type(Qt::Key_Return);
  EXPECT_TRUE(dialog.getResult());
  EXPECT_EQ(dialog.getSelectedFile(), "zoo.tavu");
  EXPECT_EQ(recent.getValues(), (QStringList{"zoo.tavu", "/data/Class.tavu", "b.tavu"}));
}

TEST_F(LibraryDialogs, DeleteSelectsTheEntryBeforeTheLastAndOnlyOkStoresTheRestInTheirOrder) {
  for (const Qt::Key close : {Qt::Key_Escape, Qt::Key_Return}) {
    recent.setValue(QStringList{"c.tavu", "a.tavu", "b.tavu"});
    Dlg_Recent dialog(nullptr, recent, QString("c.tavu"));
    open(dialog, dialog.getList());
    type(Qt::Key_Delete);
    EXPECT_EQ(items(*dialog.getList()), (QStringList{"a.tavu", "b.tavu"}));
    EXPECT_EQ(dialog.getList()->currentRow(), 1);
    type(Qt::Key_Tab);  // Delete works wherever the focus is
    type(Qt::Key_Delete);
    EXPECT_EQ(items(*dialog.getList()), QStringList{"a.tavu"});
    type(close);
    EXPECT_FALSE(dialog.isVisible());
    if (close == Qt::Key_Escape) {
      EXPECT_FALSE(dialog.getResult());
      EXPECT_EQ(dialog.getSelectedFile(), std::nullopt);
      EXPECT_EQ(recent.getValues(), (QStringList{"c.tavu", "a.tavu", "b.tavu"}));
    } else {
      EXPECT_TRUE(dialog.getResult());
      EXPECT_EQ(dialog.getSelectedFile(), "a.tavu");
      EXPECT_EQ(recent.getValues(), QStringList{"a.tavu"});
    }
  }
}

TEST_F(LibraryDialogs, OkWithoutASelectionOrWithoutEntriesChoosesNothing) {
  recent.setValue(QStringList{"a.tavu"});
  {
    Dlg_Recent dialog(nullptr, recent, QString("gone.tavu"));
    open(dialog, dialog.getList());
    EXPECT_THAT(said(), ElementsAre("List: recent files,selected: none"));
    dialog.onOK();
    EXPECT_TRUE(dialog.getResult());
    EXPECT_EQ(dialog.getSelectedFile(), std::nullopt);
  }
  recent.setValue(QStringList{});
  Dlg_Recent dialog(nullptr, recent, std::nullopt);
  EXPECT_EQ(items(*dialog.getList()), QStringList{"empty list"});
  open(dialog, dialog.getList());
  type(Qt::Key_Down);
  type(Qt::Key_Delete);
  type(Qt::Key_Return);
  EXPECT_TRUE(dialog.getResult());
  EXPECT_EQ(dialog.getSelectedFile(), std::nullopt);
  EXPECT_EQ(recent.getItemCount(), 0);
}

TEST_F(LibraryDialogs, AboutSaysItsVersionAndItsCloseButtonAndClosesOnEscapeOrAClick) {
  for (const bool click : {false, true}) {
    Dlg_About about(nullptr, "1.2.2 (January 26, 2006)");
    EXPECT_TRUE(about.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(about.isModal());
    EXPECT_NE(dynamic_cast<SButton*>(about.getCloseButton()), nullptr);
    EXPECT_TRUE(about.getCloseButton()->isDefault());
    open(about, about.getVersionField());
    type(Qt::Key_Tab);
    EXPECT_THAT(said(), ElementsAre("Version: 1.2.2 (January 26, 2006)", "Button: Close"));
    if (click)
      QTest::mouseClick(about.getVersionField(), Qt::LeftButton);
    else
      type(Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible()) << click;
  }
}

struct PlaceCase {
  const char* name;
  QRect frame;
  QSize dialog;
  QPoint expected;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class AboutPlace : public testing::TestWithParam<PlaceCase> {};

TEST_P(AboutPlace, BesideOrOnTheFrame) {
  const PlaceCase& c = GetParam();
  EXPECT_EQ(Dlg_About::locationRelativeTo(c.frame, c.dialog, QSize(1280, 1024)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Dlg_About, AboutPlace,
    testing::Values(PlaceCase{"FullScreenFrameCentres", {0, 0, 1280, 1024}, {400, 300}, {440, 362}},
                    PlaceCase{"LowLeftFrameGoesRightAndUp", {100, 800, 300, 200}, {400, 300}, {400, 724}},
                    PlaceCase{"LowRightFrameGoesLeftAndUp", {800, 800, 300, 200}, {400, 300}, {400, 724}},
                    PlaceCase{"KeptOnTheScreen", {1100, 0, 300, 100}, {400, 50}, {880, 25}},
                    PlaceCase{"NeverAboveOrLeftOfIt", {0, 0, 100, 100}, {400, 300}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LibraryDialogs, OpenFromIndexOffersTheIndexesAscendingAndPreselectsTheLibraryOfRelativeEntries) {
  const QString library = writeLibrary("default.tavu", {3, 1, 2});
  recent.setValue(QStringList{"/elsewhere/a.tavu", "default.tavu"});
  Dlg_OpenFromIndex dialog(nullptr, std::make_shared<BarcodeManager>(library, userFolder()), recent, userFolder());
  EXPECT_EQ(dialog.windowTitle(), "Open File From Index");
  EXPECT_EQ(items(*dialog.getIndexChoice()), (QStringList{"1", "2", "3"}));
  EXPECT_EQ(items(*dialog.getLibraryChoice()), (QStringList{"a.tavu", "default.tavu"}));
  EXPECT_EQ(dialog.getLibraryChoice()->currentIndex(), 1);
  open(dialog, dialog.getIndexChoice());
  for (int i = 0; i < 4; ++i) type(Qt::Key_Tab);
  EXPECT_THAT(said(), ElementsAre("Combo Box Index Selected 1", "Combo Box library Selected default.tavu",
                                  "Button: Change Library", "Button: OK", "Button: Cancel"));
  dialog.getIndexChoice()->setFocus();
  waitForFocus(dialog.getIndexChoice());
  type(Qt::Key_Down);
  type(Qt::Key_Return);
  EXPECT_EQ(dialog.getResult(), Dlg_OpenFromIndex::ACTION_OK);
  ASSERT_TRUE(dialog.getBarcodeData());
  EXPECT_EQ(dialog.getBarcodeData()->getIndex(), 2);
  EXPECT_EQ(dialog.getBarcodeData()->getFilePath(), folder.filePath("page2.svg"));
}

TEST_F(LibraryDialogs, OpenFromIndexSwitchesLibrariesInsideItAndCancelHandsNoneBack) {
  const auto current = std::make_shared<BarcodeManager>(writeLibrary("default.tavu", {1}), userFolder());
  writeLibrary("other.tavu", {5, 7});
  writeFile(folder.filePath("notes.tavu"), "not a library\n");
  recent.setValue(QStringList{"default.tavu", "other.tavu", "notes.tavu"});
  Dlg_OpenFromIndex dialog(nullptr, current, recent, userFolder());
  open(dialog, dialog.getIndexChoice());
  type(Qt::Key_Tab);
  type(Qt::Key_Down);  // notes.tavu: reported, and the index list stays
  EXPECT_THAT(printed(), HasSubstr("message: can't load file: " + folder.filePath("notes.tavu").toStdString()));
  EXPECT_EQ(dialog.getBarcodeManager(), current);
  EXPECT_EQ(items(*dialog.getIndexChoice()), QStringList{"1"});
  EXPECT_EQ(dialog.getLibraryChoice()->currentText(), "default.tavu");
  dialog.libraryChosen(2);
  EXPECT_EQ(dialog.getBarcodeManager()->getFileName(), "other.tavu");
  EXPECT_EQ(items(*dialog.getIndexChoice()), (QStringList{"5", "7"}));
  EXPECT_EQ(dialog.getLibraryChoice()->currentText(), "other.tavu");
  type(Qt::Key_Escape);
  EXPECT_EQ(dialog.getResult(), Dlg_OpenFromIndex::ACTION_CANCEL);
  EXPECT_FALSE(dialog.getBarcodeData());
  EXPECT_EQ(recent.getValues(), (QStringList{"default.tavu", "other.tavu", "notes.tavu"}));
}

TEST_F(LibraryDialogs, OpenFromIndexOkWithoutIndexesStaysOpen) {
  Dlg_OpenFromIndex dialog(nullptr, std::make_shared<BarcodeManager>("empty.tavu", userFolder()), recent,
                           userFolder());
  open(dialog, dialog.getIndexChoice());
  EXPECT_THAT(said(), ElementsAre("Combo Box Index Selected none"));
  type(Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.getResult(), Dlg_OpenFromIndex::ACTION_CANCEL);
  dialog.close();
}

TEST_F(LibraryDialogs, TheLibraryChooserListsOnlyLibrariesInTheDesktopDialogToo) {
  const int mode = Dlg_File::getUIMode();
  for (const int each : {Dlg_File::MODE_WINDOWS, Dlg_File::MODE_CHOOSER}) {
    Dlg_File::setUIMode(each);
    Dlg_File chooser(userFolder(), nullptr);
    chooser.setFiltersInEveryMode(BarcodeManager::FILE_NAME_FILTER);
    QStringList filters;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      filters = dialog->nameFilters();
      dialog->reject();
    });
    EXPECT_FALSE(chooser.showOpenDialog(nullptr));
    EXPECT_EQ(filters, QStringList{"*.tavu"}) << each;
  }
  Dlg_File::setUIMode(mode);
}

}  // namespace
}  // namespace tavu::test
