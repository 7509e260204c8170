#pragma once

#include <string>

namespace tavu::zlt_speech {

// What the hooks read of an accessible object; texts in UTF-8.
struct AccessibleFacts {
  int role = 0;
  std::string name;
  std::string value;
  bool checked = false;
};

// Which parts of the facts are spoken (the function and value flags).
struct SpokenParts {
  bool name = true;
  bool value = true;
};

// The bytes of a name or a value that are spoken at most.
inline constexpr size_t SPOKEN_FACT_LIMIT = 399;

// The text for an object that got the focus: name, role word, value and,
// for a check box, its state. Empty for scroll bars and client areas.
std::string focusText(const AccessibleFacts& facts, SpokenParts parts);

// The text for an object whose value changed: as for the focus, with
// " value: " before the value. Empty for scroll bars.
std::string valueChangeText(const AccessibleFacts& facts, SpokenParts parts);

}  // namespace tavu::zlt_speech
