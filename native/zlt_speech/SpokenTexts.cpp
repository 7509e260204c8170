#include "native/zlt_speech/SpokenTexts.h"

#include "native/zlt_speech/AccessibleRoles.h"
#include "platform/CodePage.h"

namespace tavu::zlt_speech {

namespace {

std::string spokenFact(const std::string& fact) {
  return std::string(platform::cutToCharacterBoundary(fact, SPOKEN_FACT_LIMIT));
}

std::string describe(const AccessibleFacts& facts, SpokenParts parts, std::string_view valuePrefix) {
  std::string text = parts.name ? spokenFact(facts.name) : std::string();
  text += roleWordOf(facts.role);
  if (parts.value && !facts.value.empty()) {
    text += valuePrefix;
    text += spokenFact(facts.value);
  }
  if (facts.role == role::CHECK_BOX) text += facts.checked ? " checked " : " unchecked ";
  return text;
}

}  // namespace

std::string focusText(const AccessibleFacts& facts, SpokenParts parts) {
  if (facts.role == role::SCROLL_BAR || facts.role == role::CLIENT) return {};
  return describe(facts, parts, "");
}

std::string valueChangeText(const AccessibleFacts& facts, SpokenParts parts) {
  if (facts.role == role::SCROLL_BAR) return {};
  return describe(facts, parts, " value: ");
}

}  // namespace tavu::zlt_speech
