#pragma once

#include <QString>

namespace tavu {

// The program's version, as the about box shows it.
class Version {
 public:
  static QString getVersion();
};

}  // namespace tavu
