// The main frame's menu bar against its table, the accelerators, the Recent
// submenu, the toolbar, the cursors, the focus and a missing help page.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "barcode/BarcodePaths.h"
#include "canvas/KestoCanvas.h"
#include "dialogs/Dlg_Message.h"
#include "main/AFrame.h"
#include "main/MenuTable.h"
#include "params/Preferences.h"
#include "speechui/Mnemonic.h"
#include "speechui/SButton.h"
#include "speechui/SCheckBox.h"
#include "speechui/SChoice.h"
#include "speechui/SFocusListener.h"
#include "speechui/SList.h"
#include "speechui/STextField.h"
#include "tests/main/MainFixture.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/TestFiles.h"
#include "util/L.h"

namespace tavu::test {
namespace {

using testing::Contains;
using testing::HasSubstr;

// Adds the lookup of a menu by its caption. The tests run the real frame and compare it with the
// program's own table, catalogue and preferences, so most expected values are worked out and not
// written down here.
class MainMenus : public MainFixture {
 protected:
  // text() returns a copy, so taking out the ampersands leaves the action alone: "Sh&ow" is found
  // under "Show". The result is null when no title matches.
  QMenu* menu(const QString& key) {
    for (QAction* title : main->getMenuBar().actions())
      if (title->text().remove(u'&') == key) return title->menu();
    return nullptr;
  }
};

TEST_F(MainMenus, TheMenuBarIsBuiltFromItsTable) {
  start();
  const QList<QAction*> titles = main->getMenuBar().actions();
  const std::vector<Main::MenuSpec>& table = Main::getMenuTable();
  // Titles and table rows are matched by position below, so a difference in number has to end the
  // test before an index runs past the shorter one.
  ASSERT_EQ(size_t(titles.size()), table.size());
  for (size_t m = 0; m < table.size(); ++m) {
    const Main::MenuSpec& menuSpec = table[m];
    const QString caption = L::get(L::MENU, menuSpec.key);
    // The mnemonic must occur in the caption, or there is no letter to put the ampersand before.
    // Case does not matter.
    ASSERT_TRUE(caption.contains(QChar(menuSpec.mnemonic), Qt::CaseInsensitive)) << menuSpec.key;
    EXPECT_EQ(titles[qsizetype(m)]->text(), withMnemonic(caption, menuSpec.mnemonic));
    const QList<QAction*> items = titles[qsizetype(m)]->menu()->actions();
    ASSERT_EQ(size_t(items.size()), menuSpec.items.size()) << menuSpec.key;
    for (size_t i = 0; i < menuSpec.items.size(); ++i) {
      const Main::MenuItemSpec& entry = menuSpec.items[i];
      const QAction* item = items[qsizetype(i)];
      // Names the menu and the item in each failure inside the loop. A separator may have no key,
      // and a null pointer must not be appended to the string.
      SCOPED_TRACE(std::string(menuSpec.key) + " > " + (entry.key ? entry.key : "separator"));
      EXPECT_EQ(item->isSeparator(), entry.kind == Main::MenuItemSpec::SEPARATOR);
      // What follows looks up the caption by its key, which a separator does not need to have.
      if (item->isSeparator()) continue;
      const QString itemCaption = L::get(L::MENU, entry.key);
      // A mnemonic of zero means the item has none; withMnemonic is still called and its result
      // compared.
      if (entry.mnemonic) {
        EXPECT_TRUE(itemCaption.contains(QChar(entry.mnemonic), Qt::CaseInsensitive));
      }
      EXPECT_EQ(item->text(), withMnemonic(itemCaption, entry.mnemonic));
      EXPECT_EQ(item->shortcut(), entry.accelerator);
      EXPECT_EQ(item->isCheckable(), entry.kind == Main::MenuItemSpec::CHECK_BOX || entry.kind == Main::MenuItemSpec::RADIO);
      // The function is optional. Where there is one, it gives the state that the check mark must
      // show now.
      if (entry.checked) {
        EXPECT_EQ(item->isChecked(), entry.checked());
      }
      // The page commands wait for a page index, Restore while the
      // accessibility mode is on.
      const bool pageCommand = QStringList{"Next Page", "Previous Page", "Go To Page..."}.contains(entry.key);
      // The std::string makes this a comparison of the characters and not of two pointers.
      const bool waits = entry.key == std::string("Restore") && Preferences::AccessibilityMode.getBoolValue();
      // An item is enabled if it has a command and is not waiting, or if it opens a submenu. An
      // entry with neither command nor submenu is expected to be grey. No page index is loaded
      // here, so the three page commands are grey as well.
      EXPECT_EQ(item->isEnabled(),
                (entry.command != nullptr && !pageCommand && !waits) || entry.kind == Main::MenuItemSpec::SUBMENU);
      EXPECT_EQ(item->menu() != nullptr, entry.kind == Main::MenuItemSpec::SUBMENU);
    }
  }
  // Spot checks against the table's own words.
  EXPECT_EQ(main->getMenuItem("Exit")->text(), "E&xit");
  EXPECT_EQ(main->getMenuItem("Exit")->shortcut(), QKeySequence("Alt+F4"));
  EXPECT_EQ(main->getMenuItem("Fit selection to window")->shortcut(), QKeySequence("Ctrl+Shift+PgUp"));
  EXPECT_EQ(titles[5]->text(), "Sh&ow");
}

TEST_F(MainMenus, SpaceIsTheSelectionModeCommandAndTheCanvasHasTheKeys) {
  start();
  main->_getFrame()->activateWindow();
  // Activation is granted by the window system some time after the request, and the focus checks
  // below need the active window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(main->_getFrame()));
  EXPECT_EQ(main->_getFrame()->focusWidget(), &main->getCanvas());
  EXPECT_EQ(main->getCanvas().focusPolicy(), Qt::StrongFocus);
  // The status bar takes the focus neither by Tab nor by a click, so the keys go on reaching the
  // canvas.
  EXPECT_EQ(main->getStatusBar().focusPolicy(), Qt::NoFocus);
  QTest::keyClick(&main->getCanvas(), Qt::Key_Space);
  EXPECT_THAT(spoken(), Contains("Selection mode"));
}

TEST_F(MainMenus, TheRecentSubmenuShowsTheFileNamesAsTheyStandAndOpensThem) {
  // Qt takes a single ampersand in a menu text as the mark of a mnemonic. The name has one so that
  // the test can see it doubled.
  const QString odd = write("R&D plan.svg", drawing("<rect width='10' height='10'/>"));
  start({odd});
  main->loadFile(sample("map.svg"));
  waitUntilShown(canonicalPath(sample("map.svg")));
  QMenu* recent = menu("File")->findChild<QMenu*>();
  ASSERT_NE(recent, nullptr);
  // A menu sends this signal just before it opens. Emitting it lets the program bring the entries
  // up to date without a popup on the screen.
  emit recent->aboutToShow();
  ASSERT_EQ(recent->actions().size(), 2);
  EXPECT_EQ(recent->actions()[0]->text(), "map.svg");
  // The doubled ampersand is drawn as a single one, so the user reads "R&D plan.svg". Undoubled,
  // it would vanish and underline the D.
  EXPECT_EQ(recent->actions()[1]->text(), "R&&D plan.svg");
  EXPECT_TRUE(recent->actions()[1]->shortcut().isEmpty());
  recent->actions()[1]->trigger();
  waitUntilShown(canonicalPath(odd));
}

TEST_F(MainMenus, TheToolBarButtonsShowTheirPicturesAndFollowTheirCommands) {
  // Set before start, since the setting decides whether the frame gets a toolbar at all.
  Preferences::ShowToolBar.setValue(true);
  start();
  ASSERT_NE(main->getToolBar(), nullptr);
  EXPECT_FALSE(main->getToolBar()->isMovable());
  const QList<QToolButton*> buttons = main->getToolBar()->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
  QStringList tips;
  for (const QToolButton* button : buttons) {
    if (button->toolTip().isEmpty()) continue;  // the toolbar's own extension button
    tips.append(button->toolTip());
    EXPECT_FALSE(button->icon().isNull()) << button->toolTip().toStdString();
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    // Its menu item has the same caption, but for the case of a letter.
    const QAction* item = nullptr;
    // Searches the whole table for the key that equals the tool tip: "Fit Selection to Window"
    // finds "Fit selection to window". If nothing matches, item stays null and the assertion below
    // stops the test.
    for (const Main::MenuSpec& menuSpec : Main::getMenuTable())
      for (const Main::MenuItemSpec& entry : menuSpec.items)
        if (entry.key && button->toolTip().compare(entry.key, Qt::CaseInsensitive) == 0)
          item = main->getMenuItem(entry.key);
    ASSERT_NE(item, nullptr) << button->toolTip().toStdString();
    EXPECT_EQ(button->isEnabled(), item->isEnabled()) << button->toolTip().toStdString();
  }
  // Compares the order of the buttons as well as their names.
  EXPECT_EQ(tips, QStringList({"Zoom In", "Zoom Out", "Fit to Window", "Fit Selection to Window", "Pan Left",
                               "Pan Right", "Pan Up", "Pan Down", "Select Elements", "Select Text", "Find Element"}));
  QAction* zoomIn = main->getMenuItem("Zoom In");
  QToolButton* button = *std::find_if(buttons.begin(), buttons.end(),
                                      [](const QToolButton* b) { return b->toolTip() == "Zoom In"; });
  // The button must follow its command in both directions. It has to be enabled again before the
  // click, because Qt ignores a click on a disabled button.
  zoomIn->setEnabled(false);
  EXPECT_FALSE(button->isEnabled());
  zoomIn->setEnabled(true);
  EXPECT_TRUE(button->isEnabled());
  // A click is the command.
  button->click();
  EXPECT_THAT(spoken(), Contains("Zooming In"));
}

TEST_F(MainMenus, WithoutTheToolBarSettingThereIsNoToolBar) {
  Preferences::ShowToolBar.setValue(false);
  // Without the setting the toolbar is not merely hidden: there is no object, so the pointer is
  // null.
  start();
  EXPECT_EQ(main->getToolBar(), nullptr);
  EXPECT_FALSE(main->getMenuItem("ToolBar")->isChecked());
}

TEST_F(MainMenus, TheCustomCursorsHaveTheirPicturesAndHotSpots) {
  start();
  EXPECT_EQ(main->getCursor(Main::cursorStandart).shape(), Qt::ArrowCursor);
  EXPECT_EQ(main->getCursor(Main::cursorZoomRectangle).shape(), Qt::CrossCursor);
  // Pairs each cursor made from a picture with its hot spot, the pixel that does the pointing. A
  // wrong one would shift each click from the place the user sees. Qt gives such cursors the shape
  // BitmapCursor.
  for (const auto& [index, hotSpot] : {std::pair{Main::cursorSelectText, QPoint(4, 2)},
                                       std::pair{Main::cursorSelectElements, QPoint(15, 15)},
                                       std::pair{Main::cursorFind, QPoint(5, 20)}}) {
    EXPECT_EQ(main->getCursor(index).shape(), Qt::BitmapCursor);
    EXPECT_FALSE(main->getCursor(index).pixmap().isNull());
    EXPECT_EQ(main->getCursor(index).hotSpot(), hotSpot);
  }
}

TEST_F(MainMenus, AMissingHelpPageIsReported) {
  start();
  // Nothing creates this file, so the page cannot be loaded. The message has no blank between the
  // colon and the path.
  const QString missing = folder.filePath("doc/none.html");
  main->showHTMLDoc(missing);
  const QString log = QString::fromUtf8(readAll(qEnvironmentVariable("XDG_STATE_HOME") + "/tavu/NorvaneTavuViewer.log"));
  EXPECT_THAT(log.toStdString(), HasSubstr("unable to load:" + missing.toStdString()));
}

// Each word of the menus, the toolbar, the message boxes and the speaking
// widgets' announcements is in the catalogue, so a first run adds none.
TEST_F(MainMenus, TheCatalogueHoldsEveryKeyTheyLookUp) {
  // The toolbar is switched on so that its captions are looked up too.
  Preferences::ShowToolBar.setValue(true);
  start();
  for (QAction* title : main->getMenuBar().actions()) {
    title->hover();
    for (QAction* item : title->menu()->actions()) {
      item->hover();
      // toggle changes a checkable item without sending triggered, as a real choice would.
      // Hovering before and after it covers the item in both states.
      item->toggle();
      item->hover();
    }
  }
  // The three types bring up the different buttons. The boxes are not shown, and what describe
  // returns is dropped, as the lookup is what counts.
  for (const int type : {Dlg_Message::MB_OK, Dlg_Message::MB_YESNOCANCEL, Dlg_Message::MB_YESNO}) {
    Dlg_Message box(main->_getFrame(), "text", type);
    for (const SButton* button : box.findChildren<SButton*>()) SFocusListener::describe(button);
  }
  SCheckBox checkBox(Literal{"frame"}, "Print Frame");
  // Toggled twice so that both states are passed through.
  checkBox.toggle();
  checkBox.toggle();
  SList list;
  SChoice choice;
  for (const QWidget* widget : std::initializer_list<const QWidget*>{&list, &choice, &checkBox})
    SFocusListener::describe(widget);
  STextField field;
  // A blank and a hyphen are typed, so whatever the field looks up to announce them is covered as
  // well.
  QTest::keyClicks(&field, " -");
  // A key that was missing would have been added and would have marked the catalogue as modified,
  // so this one check covers all the lookups above.
  EXPECT_FALSE(L::getCurrentL()->isModified());
}

}  // namespace
}  // namespace tavu::test
