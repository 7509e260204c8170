#include "tests/main/AccessibleTexts.h"

#include "tests/support/AtspiObjects.h"

namespace tavu::test {

AccessibleTexts::AccessibleTexts() { atspi_init(); }

QStringList AccessibleTexts::textFieldsOf(int processId) {
  QStringList texts;
  forApplicationsOf(processId, [&](AtspiAccessible* application) {
    walk(application, [&](AtspiAccessible* accessible) {
      if (const std::optional<QString> text = fieldText(accessible)) texts.append(*text);
      return false;
    });
  });
  return texts;
}

}  // namespace tavu::test
