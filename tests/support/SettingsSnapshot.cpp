#include "tests/support/SettingsSnapshot.h"

#include "params/Preferences.h"

namespace tavu::test {

SettingsSnapshot::SettingsSnapshot() {
  for (const Parameter* setting : Preferences::settings) values.append(setting->getValue());
}

SettingsSnapshot::~SettingsSnapshot() {
  for (size_t i = 0; i < Preferences::settings.size(); ++i)
    Preferences::settings[i]->setValue(values[qsizetype(i)]);
  L::setState(std::move(catalogue));
}

}  // namespace tavu::test
