// The menu bar, menu by menu in its order: captions, mnemonics,
// accelerators and commands.
#include "main/MenuTable.h"

#include "params/Preferences.h"

namespace tavu {

namespace {

using Spec = Main::MenuItemSpec;
using Command = void (Main::*)();

Spec item(const char* key, char16_t mnemonic, QKeySequence accelerator = {}, Command command = nullptr) {
  return {Spec::ITEM, key, mnemonic, accelerator, command, nullptr};
}

Spec checkBox(const char* key, char16_t mnemonic, bool (*checked)(), QKeySequence accelerator = {},
              Command command = nullptr) {
  return {Spec::CHECK_BOX, key, mnemonic, accelerator, command, checked};
}

Spec radio(const char* key, char16_t mnemonic, bool (*checked)(), Command command = nullptr) {
  return {Spec::RADIO, key, mnemonic, {}, command, checked};
}

// The submenu filled in at run time (the recent files).
Spec submenu(const char* key, char16_t mnemonic) { return {Spec::SUBMENU, key, mnemonic, {}, nullptr, nullptr}; }

Spec separator() { return {Spec::SEPARATOR, nullptr, 0, {}, nullptr, nullptr}; }

bool never() { return false; }

}  // namespace

const std::vector<Main::MenuSpec>& Main::getMenuTable() {
  static const std::vector<MenuSpec> table = {
      {"File",
       u'F',
       {item("Open...", u'O', Qt::CTRL | Qt::Key_O, &Main::openFile), item("Reload...", u'L', Qt::CTRL | Qt::Key_L, &Main::reload),
        item("Open from barcode...", u'B', Qt::CTRL | Qt::Key_B, &Main::openFromBarcode),
        item("Open from index...", u'I', Qt::CTRL | Qt::Key_I, &Main::onOpenFromIndex),
        item("Page Setup...", u'G', {}, &Main::pageSetup),
        item("Print...", u'P', Qt::CTRL | Qt::Key_P, &Main::print), submenu("Recent", u'T'),
        item("Preferences...", u'E', {}, &Main::onPreferences),
        item("Exit", u'X', Qt::ALT | Qt::Key_F4, &Main::closeApplication)}},
      {"Edit",
       u'E',
       {item("Say Selection", u'S', Qt::CTRL | Qt::Key_D, &Main::sayDescription),
        item("Select Text", u'T', Qt::CTRL | Qt::Key_T, &Main::selectText),
        item("Select Elements", u'E', Qt::CTRL | Qt::Key_E, &Main::selectElements),
        item("Find Element", u'F', Qt::Key_F3, &Main::findElementCommand),
        item("Selection Mode", u'S', Qt::Key_Space, &Main::selectionModeCommand)}},
      {"View",
       u'V',
       {item("Fit to window", u'W', Qt::CTRL | Qt::Key_PageUp, &Main::fitToWindow),
        item("Fit selection to window", u'S', Qt::CTRL | Qt::SHIFT | Qt::Key_PageUp, &Main::fitSelectedToWindow),
        item("Zoom Rectangle", u'R', Qt::SHIFT | Qt::Key_PageUp, &Main::zoomRectangle),
        item("Zoom In", u'I', Qt::Key_PageUp, &Main::zoomIn),
        item("Zoom Out", u'U', Qt::Key_PageDown, &Main::zoomOut),
        item("Pan Left", 0, Qt::CTRL | Qt::Key_Left, &Main::panLeft),
        item("Pan Right", 0, Qt::CTRL | Qt::Key_Right, &Main::panRight),
        item("Pan Up", 0, Qt::CTRL | Qt::Key_Up, &Main::panUp),
        item("Pan Down", 0, Qt::CTRL | Qt::Key_Down, &Main::panDown), separator(),
        item("Next Page", 0, {}, &Main::nextPage), item("Previous Page", 0, {}, &Main::previousPage),
        item("Go To Page...", 0, {}, &Main::goToPage)}},
      {"Barcodes",
       u'B',
       {item("Open Barcode Library...", u'O', {}, &Main::onOpenBarcodeLibrary),
        item("Save Barcode Library As...", u'S', {}, &Main::onSaveBarcodeLibraryAs),
        item("Recent Barcode Library...", u'R', {}, &Main::onRecentBarcodeLibrary)}},
      {"Speech",
       u'S',
       {checkBox("Toggle Speech", u'S', [] { return Preferences::StartWithSpeech.getBoolValue(); },
                 Qt::CTRL | Qt::ALT | Qt::Key_S, &Main::onSpeech),
        item("Speech Settings...", u'E', Qt::CTRL | Qt::SHIFT | Qt::Key_S, &Main::onSpeechSettings)}},
      {"Show",
       u'O',
       {item("Elements List", u'E', Qt::SHIFT | Qt::Key_E, &Main::showChildrenDialog),
        item("Speech Overview", u'S', Qt::Key_F2, &Main::showSpeechOverview),
        checkBox("Debug Output", u'D', [] { return Preferences::ShowDebugWindow.getBoolValue(); }, {},
                 &Main::showDebugWindow),
        checkBox("ToolBar", u'T', [] { return Preferences::ShowToolBar.getBoolValue(); }, {}, &Main::showToolBar)}},
      {"Window",
       u'W',
       {radio("Restore", u'R', [] { return !Preferences::FrameMaximized.getBoolValue(); }, &Main::restoreWindow),
        radio("Minimize", u'N', never, &Main::minimizeWindow),
        radio("Maximize", u'X', [] { return Preferences::FrameMaximized.getBoolValue(); }, &Main::maximizeWindow)}},
      {"TouchPad",
       u'T',
       {item("Calibrate From Current Image...", u'U', Qt::CTRL | Qt::Key_U, &Main::calibrateFromCurrentImage),
        item("Print Calibration Pattern...", u'P', {}, &Main::printCalibrationPattern), item("Calibrate TouchPad from Calibration Pattern...", u'C', {}, &Main::calibrateTouchPad),
        separator(), item("Print Initial TAVU TouchPad SetUp Pattern...", u'I', {}, &Main::printSetupPattern),
        item("Perform Initial TAVU TouchPad SetUp...", u'E', {}, &Main::performInitialTouchpadSetup)}},
      {"Help",
       u'H',
       {item("About", u'A', {}, &Main::onAbout), item("Help", u'H', Qt::Key_F1, &Main::help),
        item("Touch Pad Help", u'P', {}, &Main::touchPadHelp),
        item("Online Help", u'O', Qt::CTRL | Qt::Key_F1, &Main::onlineHelp)}},
  };
  return table;
}

}  // namespace tavu
