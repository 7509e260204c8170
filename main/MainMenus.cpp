// The menu bar built from its table, the Recent submenu, the toolbar, the
// cursors, the help pages and the commands of this area.
#include <QActionGroup>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include "barcode/BarcodePaths.h"
#include "canvas/KestoCanvas.h"
#include "dialogs/Dlg_Message.h"
#include "document/KestoDocument.h"
#include "main/AFrame.h"
#include "main/Main.h"
#include "main/MenuTable.h"
#include "main/SelectionModeListener.h"
#include "params/Preferences.h"
#include "speechui/Guarded.h"
#include "speechui/Literal.h"
#include "speechui/SCheckBoxMenuItem.h"
#include "speechui/SMenu.h"
#include "speechui/SMenuItem.h"
#include "util/ImageUtils.h"
#include "util/L.h"
#include "util/StandardStreams.h"

namespace tavu {

namespace {

// A toolbar button mirrors the menu item of the same command; none is a
// gap.
struct ToolBarButton {
  // Looked up among the button texts for the tool tip and the accessible name; a null key alone
  // makes the row a gap.
  const char* key;
  const char* picture;
  // The key of the item in the menu table, letter for letter: "Fit to window" here, though the
  // button's own key is "Fit to Window". createToolBar uses the item without a test, so it must
  // exist.
  const char* menuItem;
};

const std::vector<ToolBarButton> TOOLBAR = {
    {"Zoom In", "/images/toolbar/buttonZoomIn.png", "Zoom In"},
    {"Zoom Out", "/images/toolbar/buttonZoomOut.png", "Zoom Out"},
    {"Fit to Window", "/images/toolbar/buttonFitToWindow.png", "Fit to window"},
    {"Fit Selection to Window", "/images/toolbar/buttonFitSelectionToWindow.png", "Fit selection to window"},
    {nullptr, nullptr, nullptr},
    {"Pan Left", "/images/toolbar/buttonPanLeft.png", "Pan Left"},
    {"Pan Right", "/images/toolbar/buttonPanRight.png", "Pan Right"},
    {"Pan Up", "/images/toolbar/buttonPanUp.png", "Pan Up"},
    {"Pan Down", "/images/toolbar/buttonPanDown.png", "Pan Down"},
    {nullptr, nullptr, nullptr},
    {"Select Elements", "/images/toolbar/buttonSelectElements.png", "Select Elements"},
    {"Select Text", "/images/toolbar/buttonSelectText.png", "Select Text"},
    {nullptr, nullptr, nullptr},
    {"Find Element", "/images/toolbar/buttonFind.png", "Find Element"},
};

// Width and height of a gap, in pixels.
constexpr int TOOLBAR_GAP = 10;

struct CustomCursor {
  // The place in Main's cursors array that the picture fills.
  int index;
  const char* picture;
  // The pixel of the picture that points, counted from its upper left corner.
  int hotX, hotY;
};

const CustomCursor CUSTOM_CURSORS[] = {
    {Main::cursorSelectText, "/images/cursors/cursorSelectText.png", 4, 2},
    {Main::cursorSelectElements, "/images/cursors/cursorSelectElements.png", 15, 15},
    {Main::cursorFind, "/images/cursors/cursorFind.png", 5, 20},
};

// "maps/city.svg" gives "city.svg". Without a slash lastIndexOf returns -1, so the cut starts at 0
// and the whole entry remains.
QString fileNameOf(const QString& entry) { return entry.mid(entry.lastIndexOf(u'/') + 1); }

}  // namespace

// The menus come first, since makeMenu fills the table of items that the look-ups below depend on.
void Main::makeMenuBar() {
  menuBar = new QMenuBar;
  for (const MenuSpec& menuSpec : getMenuTable()) menuBar->addMenu(makeMenu(menuSpec));
  miNextPage = getMenuItem(QStringLiteral("Next Page"));
  miPrevPage = getMenuItem(QStringLiteral("Previous Page"));
  miGoToPage = getMenuItem(QStringLiteral("Go To Page..."));
  // Needs the three page items just fetched. While no page index is open it turns them all off,
  // whatever addMenuItem set.
  initPagesMenu();
  debugWindowMenuItem = getMenuItem(QStringLiteral("Debug Output"));
  miFrameRestore = getMenuItem(QStringLiteral("Restore"));
  miFrameMinimize = getMenuItem(QStringLiteral("Minimize"));
  miFrameMaximize = getMenuItem(QStringLiteral("Maximize"));
}

// Builds one menu from its row of the table. Commands are kept in menuItems by key across all
// menus, so a key used twice would leave only the later item to be found.
SMenu* Main::makeMenu(const MenuSpec& menuSpec) {
  auto* menu = new SMenu(QString::fromLatin1(menuSpec.key), menuBar);
  menu->setMnemonic(menuSpec.mnemonic);
  for (const MenuItemSpec& entry : menuSpec.items) {
    const QString key = QString::fromLatin1(entry.key);
    switch (entry.kind) {
      case MenuItemSpec::SEPARATOR:
        menu->addSeparator();
        // Goes on with the next entry: separators and submenus have no command and never reach
        // addMenuItem.
        continue;
      case MenuItemSpec::SUBMENU:
        // Any submenu entry becomes the recent-files list. There is one member for it, which the
        // handler below reads when the menu opens, so the table can hold only one such entry.
        recentFilesMenu = new SMenu(key, menu);
        recentFilesMenu->setMnemonic(entry.mnemonic);
        makeRecentFilesMenu(recentFilesMenu);
        // Always as the list stands now.
        connect(recentFilesMenu, &QMenu::aboutToShow, this, [this] { guarded([this] { makeRecentFilesMenu(recentFilesMenu); }); });
        menu->addMenu(recentFilesMenu);
        continue;
      case MenuItemSpec::ITEM:
        menuItems.insert(key, new SMenuItem(key, entry.mnemonic, menu));
        break;
      case MenuItemSpec::CHECK_BOX:
      case MenuItemSpec::RADIO:
        // The check mark is asked for once, while the menu is built; later changes must be made on
        // the item itself.
        menuItems.insert(key, new SCheckBoxMenuItem(key, entry.mnemonic, entry.checked(), menu));
        break;
    }
    QAction* item = menuItems.value(key);
    if (entry.kind == MenuItemSpec::RADIO) {
      // One group serves the radio items of the whole table, so checking one unchecks the others,
      // even in another menu.
      if (!frameButtonGroup) frameButtonGroup = new QActionGroup(menu);
      frameButtonGroup->addAction(item);
    }
    addMenuItem(item, entry.accelerator, entry.command, menu);
  }
  return menu;
}

// Without a command the item waits, disabled, for the one that lands later.
void Main::addMenuItem(QAction* item, const QKeySequence& accelerator, void (Main::*command)(), QMenu* menu) {
  item->setEnabled(command != nullptr);
  // Qt changes the check mark before it sends triggered, so a command such as showToolBar already
  // reads the new state from isChecked().
  if (command) connect(item, &QAction::triggered, this, [this, command] { guarded([&] { (this->*command)(); }); });
  if (!accelerator.isEmpty()) item->setShortcut(accelerator);
  menu->addAction(item);
}

// Each entry by its file name, shown as it stands.
void Main::makeRecentFilesMenu(QMenu* menu) {
  // Runs at each opening. Clearing deletes the old items, which have this menu as parent, so they
  // do not pile up.
  menu->clear();
  for (const QString& entry : Preferences::RecentFiles.getValues()) {
    auto* item = new SMenuItem(Literal{fileNameOf(entry)}, menu);
    // The entry is captured by value, because the list and the loop variable are gone when the
    // user chooses.
    connect(item, &QAction::triggered, this, [this, entry] {
      guarded([&] {
        canDiscardChanges();
        // Entries are relative to the user's folder; loadFile resolves them.
        loadFile(entry);
      });
    });
    menu->addAction(item);
  }
}

// The buttons hold no commands of their own. A click triggers the menu item, so check marks and
// guarded() work as they do from the menu. The bar has no parent until showToolBar adds it to the
// frame.
QToolBar* Main::createToolBar() {
  out().println(QStringLiteral("createToolBar()"));
  auto* bar = new QToolBar;
  bar->setMovable(false);
  bar->setFloatable(false);
  for (const ToolBarButton& tool : TOOLBAR) {
    if (!tool.key) {
      auto* gap = new QWidget;
      gap->setFixedSize(TOOLBAR_GAP, TOOLBAR_GAP);
      bar->addWidget(gap);
      continue;
    }
    QToolButton* button = makeButton(L::get(L::BUTTON, QString::fromLatin1(tool.key)), QString::fromLatin1(tool.picture));
    QAction* command = getMenuItem(QString::fromLatin1(tool.menuItem));
    // The state is copied once here, since changed only tells of later changes.
    button->setEnabled(command->isEnabled());
    // With the button as context, the connection ends when the button is deleted.
    connect(command, &QAction::changed, button, [button, command] { button->setEnabled(command->isEnabled()); });
    connect(button, &QToolButton::clicked, command, &QAction::trigger);
    bar->addWidget(button);
  }
  return bar;
}

// Pictures only: the buttons take no focus, so that the canvas keeps the
// keys.
QToolButton* Main::makeButton(const QString& text, const QString& picturePath) {
  auto* button = new QToolButton;
  const QIcon icon = getIcon(picturePath);
  // A missing picture leaves a button with text instead of an empty one.
  if (icon.isNull())
    button->setText(L::get(L::LABEL, QStringLiteral("no image")));
  else
    button->setIcon(icon);
  button->setToolTip(text);
  // Gives a screen reader something to say for a button that shows only a picture.
  button->setAccessibleName(text);
  button->setContentsMargins(1, 1, 1, 1);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

QIcon Main::getIcon(const QString& picturePath) { return ImageUtils::createIcon(picturePath); }

void Main::initCursors() {
  cursors[cursorStandart] = QCursor(Qt::ArrowCursor);
  cursors[cursorZoomRectangle] = QCursor(Qt::CrossCursor);
  for (const CustomCursor& custom : CUSTOM_CURSORS) {
    const QImage picture = ImageUtils::loadImageFromResources(QString::fromLatin1(custom.picture));
    if (picture.isNull()) {
      out().println("no cursor picture " + QString::fromLatin1(custom.picture));
      return;
    }
    cursors[size_t(custom.index)] = QCursor(QPixmap::fromImage(picture), custom.hotX, custom.hotY);
  }
}

// A missing page is told in a dialog; a page that exists but finds no program to open it is noted
// only in the debug output.
void Main::showHTMLDoc(const QString& path) {
  out().println(path);
  if (!QFileInfo::exists(path)) {
    Dlg_Message::show(frame, L::get(L::MESSAGE, QStringLiteral("unable to load:")) + path);
    return;
  }
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) out().println("no handler opened " + path);
}

void Main::selectionModeCommand() { selectionModeListener->actionPerformed(); }

}  // namespace tavu
