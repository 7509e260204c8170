#pragma once

namespace tavu::speech_server {

// A restart of the server: after a second a new process of the program's
// own path starts, without arguments, and this one ends at once with
// status -1 (255). A process restarts at most once. Once guarded, a fatal
// signal (the engine crashing) restarts the server the same way.
class ProcessRestart {
 public:
  // Remembers the program's path.
  static void prepare();
  // From now on fatal signals restart the server. Not during start-up, so
  // a server that cannot start does not restart over and over.
  static void guardFatalSignals();
  // Returns only when a restart was already begun.
  static void restart();
};

}  // namespace tavu::speech_server
