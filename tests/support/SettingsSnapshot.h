#pragma once

#include <QStringList>

#include "util/L.h"

namespace tavu::test {

// Every stored setting and the text catalogue's state, put back as they were
// when it goes: a test that changes them leaves them to no later test.
class SettingsSnapshot {
 public:
  SettingsSnapshot();
  ~SettingsSnapshot();
  SettingsSnapshot(const SettingsSnapshot&) = delete;
  SettingsSnapshot& operator=(const SettingsSnapshot&) = delete;

 private:
  QStringList values;
  L::State catalogue = L::getState();
};

}  // namespace tavu::test
