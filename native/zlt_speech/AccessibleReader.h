#pragma once

#include <atspi/atspi.h>

#include <optional>

#include "native/zlt_speech/SpokenTexts.h"
#include "native/zlt_speech/WindowFilter.h"

namespace tavu::zlt_speech {

// Reads an accessible object over AT-SPI. Any call that fails (the window
// has just closed, no name or role, an error) makes the object one that
// cannot be obtained: the answer is none.
class AccessibleReader {
 public:
  explicit AccessibleReader(AtspiAccessible* object) : object_(object) {}

  // Role, name, value and check state.
  std::optional<AccessibleFacts> facts() const;
  // The windows around the object, its top-level window's description and
  // whether it belongs to this process. The flags are left to the caller.
  std::optional<FilterInput> filterInput() const;
  std::optional<AtspiRole> role() const;
  std::optional<bool> hasState(AtspiStateType state) const;
  std::optional<bool> inThisProcess() const;

 private:
  std::optional<std::string> value() const;

  AtspiAccessible* object_;
};

}  // namespace tavu::zlt_speech
