// The accessibility hooks' spoken texts and window filter, without a bus.
#include <gtest/gtest.h>

#include "native/zlt_speech/AccessibleRoles.h"
#include "native/zlt_speech/SpokenTexts.h"
#include "native/zlt_speech/WindowFilter.h"

namespace tavu::zlt_speech {
namespace {

TEST(AccessibleRoles, MapTheRolesOfQtsWidgetsOntoTheirWords) {
  const struct {
    AtspiRole atspiRole;
    std::string_view word;
  } cases[] = {
      {ATSPI_ROLE_PUSH_BUTTON, " push button "}, {ATSPI_ROLE_CHECK_BOX, " check box "},
      {ATSPI_ROLE_RADIO_BUTTON, " radio button "}, {ATSPI_ROLE_COMBO_BOX, " combo box "},
      {ATSPI_ROLE_TEXT, " text "},               {ATSPI_ROLE_SPIN_BUTTON, " spin button "},
      {ATSPI_ROLE_LABEL, " static text "},       {ATSPI_ROLE_LIST, " list "},
      {ATSPI_ROLE_LIST_ITEM, " list item "},     {ATSPI_ROLE_TREE_ITEM, " outline item "},
      {ATSPI_ROLE_PAGE_TAB, " page tab "},       {ATSPI_ROLE_PAGE_TAB_LIST, " page tab list "},
      {ATSPI_ROLE_DIALOG, " dialog "},           {ATSPI_ROLE_ALERT, " alert "},
      {ATSPI_ROLE_SCROLL_BAR, " scroll bar "},   {ATSPI_ROLE_FILLER, " client "},
      {ATSPI_ROLE_MENU_ITEM, " menu item "},     {ATSPI_ROLE_SLIDER, " slider "},
      {ATSPI_ROLE_TABLE_CELL, " cell "},         {ATSPI_ROLE_TOOL_BAR, " tool bar "},
      {ATSPI_ROLE_UNKNOWN, " "},                 {ATSPI_ROLE_INVALID, " "},
  };
  for (const auto& each : cases) EXPECT_EQ(roleWordOf(roleNumberOf(each.atspiRole)), each.word) << each.atspiRole;
}

TEST(AccessibleRoles, EveryNumberUpTo61HasAWordWithBlanksAroundAndNoneAbove) {
  for (int number = 0; number <= 61; ++number) {
    const std::string_view word = roleWordOf(number);
    ASSERT_FALSE(word.empty()) << number;
    EXPECT_EQ(word.front(), ' ');
    EXPECT_EQ(word.back(), ' ');
  }
  EXPECT_EQ(roleWordOf(1), " title bar ");
  EXPECT_EQ(roleWordOf(61), " clock ");
  EXPECT_EQ(roleWordOf(62), "");
  EXPECT_EQ(roleWordOf(-1), "");
}

TEST(SpokenTexts, FocusSpeaksNameRoleValueAndTheCheckState) {
  const struct {
    AccessibleFacts facts;
    SpokenParts parts;
    std::string text;
  } cases[] = {
      {{43, "Properties", "", false}, {}, "Properties push button "},
      {{44, "Collate", "", true}, {}, "Collate check box  checked "},
      {{44, "Collate", "", false}, {}, "Collate check box  unchecked "},
      {{42, "File name:", "map.svg", false}, {}, "File name: text map.svg"},
      {{42, "File name:", "map.svg", false}, {false, true}, " text map.svg"},
      {{42, "File name:", "map.svg", false}, {true, false}, "File name: text "},
      {{0, "Odd", "", false}, {}, "Odd "},
      {{3, "Vertical", "4", false}, {}, ""},
      {{10, "Inside", "", false}, {}, ""},
  };
  for (const auto& each : cases) EXPECT_EQ(focusText(each.facts, each.parts), each.text) << each.text;
}

TEST(SpokenTexts, AValueChangeSaysValueBeforeTheNewValue) {
  EXPECT_EQ(valueChangeText({42, "File name:", "m", false}, {}), "File name: text  value: m");
  EXPECT_EQ(valueChangeText({42, "File name:", "", false}, {}), "File name: text ");
  EXPECT_EQ(valueChangeText({10, "Inside", "3", false}, {}), "Inside client  value: 3");
  EXPECT_EQ(valueChangeText({3, "Vertical", "4", false}, {}), "");
}

TEST(SpokenTexts, NamesAndValuesAreCutAtACharacterBoundaryWithinTheLimit) {
  // 398 bytes and a two-byte character that would end beyond 399.
  const std::string name = std::string(398, 'n') + "\xC3\xBC";
  const std::string value = std::string(500, 'v');
  EXPECT_EQ(focusText({42, name, value, false}, {}), std::string(398, 'n') + " text " + std::string(399, 'v'));
}

TEST(WindowFilter, PassesTheHostsStockDialogsOnceItsMainWindowIsKnown) {
  const FilterWindow open{ATSPI_ROLE_DIALOG, "Open"};
  const FilterWindow print{ATSPI_ROLE_DIALOG, "Print"};
  constexpr bool HOST = true, OTHER = false, KNOWN = true, UNKNOWN = false;
  const struct {
    const char* what;
    std::vector<FilterWindow> windows;
    bool inHost;
    bool mainWindow;
    int speakPrintDialog;
    std::string description;
    int result;
  } cases[] = {
      {"a dialog", {open}, HOST, KNOWN, 0, "", 1},
      {"an alert", {{ATSPI_ROLE_ALERT, "Question"}}, HOST, KNOWN, 0, "", 1},
      {"a file chooser", {{ATSPI_ROLE_FILE_CHOOSER, "Save"}}, HOST, KNOWN, 0, "", 1},
      {"the main frame", {{ATSPI_ROLE_FRAME, "TAVU Viewer"}}, HOST, KNOWN, 0, "", 0},
      {"a plain window", {{ATSPI_ROLE_WINDOW, "popup"}}, HOST, KNOWN, 0, "", 0},
      {"no window at all", {}, HOST, KNOWN, 0, "", 0},
      {"the print dialog, flag off", {print}, HOST, KNOWN, 0, "", 0},
      {"the print dialog, flag on", {print}, HOST, KNOWN, 1, "", 1},
      {"a dialog inside the print dialog", {open, print}, HOST, KNOWN, 0, "", 1},
      {"a dialog before the main window is known", {open}, HOST, UNKNOWN, 0, "", 0},
      {"the print dialog before the main window is known", {print}, HOST, UNKNOWN, 1, "", 1},
      {"another program's dialog", {open}, OTHER, KNOWN, 0, "", 0},
      {"another program's print dialog", {print}, OTHER, KNOWN, 1, "", 0},
      {"a speaking dialog of the host", {{ATSPI_ROLE_DIALOG, "Page Setup"}}, HOST, KNOWN, 0, "TAVU speaking dialog", 0},
      {"a dialog with another description", {open}, HOST, KNOWN, 0, "TAVU speaking dialog, almost", 1},
  };
  for (const auto& each : cases) {
    const FilterInput input{each.windows, each.description, each.inHost, each.mainWindow, each.speakPrintDialog};
    EXPECT_EQ(windowFilterResult(input), each.result) << each.what;
  }
}

}  // namespace
}  // namespace tavu::zlt_speech
