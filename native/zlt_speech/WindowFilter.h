#pragma once

#include <atspi/atspi-constants.h>

#include <string>
#include <vector>

namespace tavu::zlt_speech {

// A window around the accessible object of an event.
struct FilterWindow {
  AtspiRole role = ATSPI_ROLE_INVALID;
  std::string name;
};

// What the window filter knows of an event's object.
struct FilterInput {
  // The windows that hold the object, the innermost first.
  std::vector<FilterWindow> windows;
  // The accessible description of the object's top-level window.
  std::string topLevelDescription;
  bool inHostProcess = false;
  bool mainWindowKnown = false;
  int speakPrintDialog = 0;
};

// Whether an event's object may be spoken: 1 for a dialog of the host
// program while its main window is known; in a window titled "Print", the
// speak-print-dialog flag; 0 otherwise. The host's own speaking dialogs and
// other programs' windows never pass.
int windowFilterResult(const FilterInput& input);

}  // namespace tavu::zlt_speech
