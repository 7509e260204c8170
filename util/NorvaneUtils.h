#pragma once

#include <QFont>

namespace tavu {

class NorvaneUtils {
 public:
  // The default dialog font: sans serif, plain, 11 points; one object.
  static const QFont& getDialogFont();
};

}  // namespace tavu
