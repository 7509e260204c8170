#include "native/zlt_speech/WindowFilter.h"

#include "native/zlt_speech/AccessibleRoles.h"
#include "native/zlt_speech_protocol/SpeakingDialogMark.h"

namespace tavu::zlt_speech {

namespace {

constexpr const char* PRINT_DIALOG_TITLE = "Print";

}  // namespace

// The innermost window that decides wins: a print dialog inside a dialog
// follows the flag.
int windowFilterResult(const FilterInput& input) {
  if (!input.inHostProcess || input.topLevelDescription == speech_protocol::SPEAKING_DIALOG_DESCRIPTION) return 0;
  for (const FilterWindow& window : input.windows) {
    if (window.name == PRINT_DIALOG_TITLE) return input.speakPrintDialog;
    if (isDialogRole(window.role) && input.mainWindowKnown) return 1;
  }
  return 0;
}

}  // namespace tavu::zlt_speech
