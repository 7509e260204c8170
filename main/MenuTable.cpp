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

Spec radio(const char* key, char16_t mnemonic, bool (*checked)()) {
  return {Spec::RADIO, key, mnemonic, {}, nullptr, checked};
}

Spec separator() { return {Spec::SEPARATOR}; }

bool never() { return false; }

}  // namespace

const std::vector<Main::MenuSpec>& Main::getMenuTable() {
  static const std::vector<MenuSpec> table = {
      {"File",
       u'F',
       {item("Open...", u'O', Qt::CTRL | Qt::Key_O, &Main::openFile), item("Reload...", u'L', Qt::CTRL | Qt::Key_L, &Main::reload),
        item("Open from barcode...", u'B', Qt::CTRL | Qt::Key_B),
        item("Open from index...", u'I', Qt::CTRL | Qt::Key_I, &Main::onOpenFromIndex), item("Page Setup...", u'G'),
        item("Print...", u'P', Qt::CTRL | Qt::Key_P), {Spec::SUBMENU, "Recent", u'T'},
        item("Preferences...", u'E', {}, &Main::onPreferences),
        item("Exit", u'X', Qt::ALT | Qt::Key_F4, &Main::closeApplication)}},
      {"Edit",
       u'E',
       {item("Say Selection", u'S', Qt::CTRL | Qt::Key_D), item("Select Text", u'T', Qt::CTRL | Qt::Key_T),
        item("Select Elements", u'E', Qt::CTRL | Qt::Key_E), item("Find Element", u'F', Qt::Key_F3),
        item("Selection Mode", u'S', Qt::Key_Space, &Main::selectionModeCommand)}},
      {"View",
       u'V',
       {item("Fit to window", u'W', Qt::CTRL | Qt::Key_PageUp),
        item("Fit selection to window", u'S', Qt::CTRL | Qt::SHIFT | Qt::Key_PageUp),
        item("Zoom Rectangle", u'R', Qt::SHIFT | Qt::Key_PageUp), item("Zoom In", u'I', Qt::Key_PageUp),
        item("Zoom Out", u'U', Qt::Key_PageDown), item("Pan Left", 0, Qt::CTRL | Qt::Key_Left),
        item("Pan Right", 0, Qt::CTRL | Qt::Key_Right), item("Pan Up", 0, Qt::CTRL | Qt::Key_Up),
        item("Pan Down", 0, Qt::CTRL | Qt::Key_Down), separator(), item("Next Page", 0), item("Previous Page", 0),
        item("Go To Page...", 0)}},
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
       {item("Elements List", u'E', Qt::SHIFT | Qt::Key_E),
        item("Speech Overview", u'S', Qt::Key_F2, &Main::showSpeechOverview),
        checkBox("Debug Output", u'D', [] { return Preferences::ShowDebugWindow.getBoolValue(); }),
        checkBox("ToolBar", u'T', [] { return Preferences::ShowToolBar.getBoolValue(); })}},
      {"Window",
       u'W',
       {radio("Restore", u'R', [] { return !Preferences::FrameMaximized.getBoolValue(); }),
        radio("Minimize", u'N', never),
        radio("Maximize", u'X', [] { return Preferences::FrameMaximized.getBoolValue(); })}},
      {"TouchPad",
       u'T',
       {item("Calibrate From Current Image...", u'U', Qt::CTRL | Qt::Key_U),
        item("Print Calibration Pattern...", u'P'), item("Calibrate TouchPad from Calibration Pattern...", u'C'),
        separator(), item("Print Initial TAVU TouchPad SetUp Pattern...", u'I'),
        item("Perform Initial TAVU TouchPad SetUp...", u'E')}},
      {"Help",
       u'H',
       {item("About", u'A', {}, &Main::onAbout), item("Help", u'H', Qt::Key_F1), item("Touch Pad Help", u'P'),
        item("Online Help", u'O', Qt::CTRL | Qt::Key_F1)}},
  };
  return table;
}

}  // namespace tavu
