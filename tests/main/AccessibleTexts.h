#pragma once

#include <QStringList>

namespace tavu::test {

// Reads what a program shows to assistive technology, through AT-SPI.
class AccessibleTexts {
 public:
  // Starts the accessibility bus when none runs yet; a program that is
  // told of it registers its widgets there.
  AccessibleTexts();

  // The texts of the text fields of the program with the process id.
  QStringList textFieldsOf(int processId);
};

}  // namespace tavu::test
