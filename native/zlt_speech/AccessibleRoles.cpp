#include "native/zlt_speech/AccessibleRoles.h"

#include <array>
#include <utility>

namespace tavu::zlt_speech {

namespace {

constexpr std::array<std::string_view, role::LAST_WITH_WORD + 1> ROLE_WORDS = {
    " ",            " title bar ",     " menu bar ",     " scroll bar ",      " grip ",
    " sound ",      " cursor ",        " caret ",        " alert ",           " window ",
    " client ",     " menu popup ",    " menu item ",    " tool tip ",        " application ",
    " document ",   " pane ",          " chart ",        " dialog ",          " border ",
    " grouping ",   " separator ",     " tool bar ",     " status bar ",      " table ",
    " column header ", " row header ", " column ",       " row ",             " cell ",
    " link ",       " help balloon ",  " character ",    " list ",            " list item ",
    " outline ",    " outline item ",  " page tab ",     " property page ",   " indicator ",
    " graphic ",    " static text ",   " text ",         " push button ",     " check box ",
    " radio button ", " combo box ",   " drop list ",    " progress bar ",    " dial ",
    " hotkey field ", " slider ",      " spin button ",  " diagram ",         " animation ",
    " equation ",   " button drop down ", " button menu ", " button drop down grid ", " white space ",
    " page tab list ", " clock "};

// AT-SPI roles with a counterpart among the role numbers. Qt shows a
// widget's plain inside as a filler: that is the client area.
constexpr std::pair<AtspiRole, int> ROLE_NUMBERS[] = {
    {ATSPI_ROLE_TITLE_BAR, 1},
    {ATSPI_ROLE_MENU_BAR, 2},
    {ATSPI_ROLE_SCROLL_BAR, role::SCROLL_BAR},
    {ATSPI_ROLE_ALERT, 8},
    {ATSPI_ROLE_NOTIFICATION, 8},
    {ATSPI_ROLE_WINDOW, 9},
    {ATSPI_ROLE_FRAME, 9},
    {ATSPI_ROLE_FILLER, role::CLIENT},
    {ATSPI_ROLE_MENU, 11},
    {ATSPI_ROLE_POPUP_MENU, 11},
    {ATSPI_ROLE_MENU_ITEM, 12},
    {ATSPI_ROLE_CHECK_MENU_ITEM, 12},
    {ATSPI_ROLE_RADIO_MENU_ITEM, 12},
    {ATSPI_ROLE_TEAROFF_MENU_ITEM, 12},
    {ATSPI_ROLE_TOOL_TIP, 13},
    {ATSPI_ROLE_APPLICATION, 14},
    {ATSPI_ROLE_DOCUMENT_FRAME, 15},
    {ATSPI_ROLE_DOCUMENT_TEXT, 15},
    {ATSPI_ROLE_DOCUMENT_WEB, 15},
    {ATSPI_ROLE_DOCUMENT_SPREADSHEET, 15},
    {ATSPI_ROLE_DOCUMENT_PRESENTATION, 15},
    {ATSPI_ROLE_DOCUMENT_EMAIL, 15},
    {ATSPI_ROLE_PANEL, 16},
    {ATSPI_ROLE_SCROLL_PANE, 16},
    {ATSPI_ROLE_SPLIT_PANE, 16},
    {ATSPI_ROLE_ROOT_PANE, 16},
    {ATSPI_ROLE_LAYERED_PANE, 16},
    {ATSPI_ROLE_GLASS_PANE, 16},
    {ATSPI_ROLE_OPTION_PANE, 16},
    {ATSPI_ROLE_DIRECTORY_PANE, 16},
    {ATSPI_ROLE_VIEWPORT, 16},
    {ATSPI_ROLE_CHART, 17},
    {ATSPI_ROLE_DIALOG, 18},
    {ATSPI_ROLE_FILE_CHOOSER, 18},
    {ATSPI_ROLE_COLOR_CHOOSER, 18},
    {ATSPI_ROLE_FONT_CHOOSER, 18},
    {ATSPI_ROLE_GROUPING, 20},
    {ATSPI_ROLE_SEPARATOR, 21},
    {ATSPI_ROLE_TOOL_BAR, 22},
    {ATSPI_ROLE_STATUS_BAR, 23},
    {ATSPI_ROLE_TABLE, 24},
    {ATSPI_ROLE_TREE_TABLE, 24},
    {ATSPI_ROLE_COLUMN_HEADER, 25},
    {ATSPI_ROLE_TABLE_COLUMN_HEADER, 25},
    {ATSPI_ROLE_ROW_HEADER, 26},
    {ATSPI_ROLE_TABLE_ROW_HEADER, 26},
    {ATSPI_ROLE_TABLE_ROW, 28},
    {ATSPI_ROLE_TABLE_CELL, 29},
    {ATSPI_ROLE_LINK, 30},
    {ATSPI_ROLE_LIST, 33},
    {ATSPI_ROLE_LIST_BOX, 33},
    {ATSPI_ROLE_LIST_ITEM, 34},
    {ATSPI_ROLE_TREE, 35},
    {ATSPI_ROLE_TREE_ITEM, 36},
    {ATSPI_ROLE_PAGE_TAB, 37},
    {ATSPI_ROLE_LEVEL_BAR, 39},
    {ATSPI_ROLE_IMAGE, 40},
    {ATSPI_ROLE_ICON, 40},
    {ATSPI_ROLE_DESKTOP_ICON, 40},
    {ATSPI_ROLE_CANVAS, 40},
    {ATSPI_ROLE_LABEL, 41},
    {ATSPI_ROLE_STATIC, 41},
    {ATSPI_ROLE_ACCELERATOR_LABEL, 41},
    {ATSPI_ROLE_CAPTION, 41},
    {ATSPI_ROLE_HEADING, 41},
    {ATSPI_ROLE_PARAGRAPH, 41},
    {ATSPI_ROLE_TEXT, 42},
    {ATSPI_ROLE_ENTRY, 42},
    {ATSPI_ROLE_PASSWORD_TEXT, 42},
    {ATSPI_ROLE_EDITBAR, 42},
    {ATSPI_ROLE_TERMINAL, 42},
    {ATSPI_ROLE_PUSH_BUTTON, 43},
    {ATSPI_ROLE_TOGGLE_BUTTON, 43},
    {ATSPI_ROLE_CHECK_BOX, role::CHECK_BOX},
    {ATSPI_ROLE_RADIO_BUTTON, 45},
    {ATSPI_ROLE_COMBO_BOX, 46},
    {ATSPI_ROLE_AUTOCOMPLETE, 46},
    {ATSPI_ROLE_PROGRESS_BAR, 48},
    {ATSPI_ROLE_DIAL, 49},
    {ATSPI_ROLE_SLIDER, 51},
    {ATSPI_ROLE_SPIN_BUTTON, 52},
    {ATSPI_ROLE_DATE_EDITOR, 52},
    {ATSPI_ROLE_ANIMATION, 54},
    {ATSPI_ROLE_MATH, 55},
    {ATSPI_ROLE_PUSH_BUTTON_MENU, 57},
    {ATSPI_ROLE_PAGE_TAB_LIST, 60},
    {ATSPI_ROLE_TIMER, 61},
};

}  // namespace

int roleNumberOf(AtspiRole atspiRole) {
  for (const auto& [each, number] : ROLE_NUMBERS)
    if (each == atspiRole) return number;
  return role::NONE;
}

std::string_view roleWordOf(int number) {
  if (number < 0 || number > role::LAST_WITH_WORD) return {};
  return ROLE_WORDS[static_cast<size_t>(number)];
}

bool isDialogRole(AtspiRole role) {
  return role == ATSPI_ROLE_DIALOG || role == ATSPI_ROLE_ALERT || role == ATSPI_ROLE_FILE_CHOOSER;
}

bool isWindowRole(AtspiRole role) {
  return isDialogRole(role) || role == ATSPI_ROLE_FRAME || role == ATSPI_ROLE_WINDOW;
}

}  // namespace tavu::zlt_speech
