#pragma once

#include <QString>
#include <vector>

#include "params/Parameter.h"

namespace tavu {

// The settings file: one line per parameter, its key, " = " and its stored
// text. It is read as a stream of tokens, so any white space, any number of
// equals signs and any line breaks may separate the keys and values.
class SettingsFile {
 public:
  // Writes the parameters, creating the folder of path when missing, through
  // a temporary file and a rename; a failure is reported on the debug
  // output and leaves the old file as it was.
  static void savePreferences(const QString& path, const std::vector<Parameter*>& params);

  // Reads the file into the parameters, key by key ignoring case; unknown
  // keys are skipped. A bad character applies nothing; a value a parameter
  // refuses ends the reading there. Either way the file is kept aside as
  // path + ".bad", since the exit writes the settings anew.
  static void readPreferences(const QString& path, const std::vector<Parameter*>& params);
};

}  // namespace tavu
