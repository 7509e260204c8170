#pragma once

#include <atspi/atspi-constants.h>

#include <string_view>

namespace tavu::zlt_speech {

// The role numbers that the spoken texts know, and the word spoken for
// each (a blank on both sides).
namespace role {
inline constexpr int NONE = 0;
inline constexpr int SCROLL_BAR = 3;
inline constexpr int CLIENT = 10;
inline constexpr int CHECK_BOX = 44;
inline constexpr int LAST_WITH_WORD = 61;
}  // namespace role

// The role number of an AT-SPI role; NONE for roles without a counterpart.
int roleNumberOf(AtspiRole role);

// The word of a role number; empty for numbers without a word.
std::string_view roleWordOf(int number);

// Windows of the desktop: dialogs and the frames that may hold them.
bool isWindowRole(AtspiRole role);
// The windows that a program opens over its frame: dialog, alert, file
// chooser.
bool isDialogRole(AtspiRole role);

}  // namespace tavu::zlt_speech
