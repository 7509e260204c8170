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
  // refuses ends the reading there. Either way, and when the file is there
  // but cannot be opened, it is kept aside as path + ".bad" (".bad.2" and so
  // on when that is taken), since the exit writes the settings anew.
  // Answers whether path may be written: false when a file that was not
  // read could not be kept aside either.
  static bool readPreferences(const QString& path, const std::vector<Parameter*>& params);

  // The most copies kept aside beside one settings file.
  static constexpr int MAX_KEPT_ASIDE = 100;
};

}  // namespace tavu
