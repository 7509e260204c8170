#pragma once

namespace tavu::speech_server {

// A restart of the server: a new process of the program's own path starts
// after a second, without arguments. A process restarts at most once.
// Once guarded, a fatal signal (the engine crashing, a failed assertion)
// writes a line naming the signal on standard error, starts the new server
// and ends this process by the signal itself, so a core dump stays
// possible.
class ProcessRestart {
 public:
  // Remembers the program's path.
  static void prepare();
  // From now on fatal signals restart the server. Not during start-up, so
  // a server that cannot start does not restart over and over.
  static void guardFatalSignals();
  // Starts the new server and ends this process with status -1 (255);
  // returns only when a restart was already begun.
  static void restart();
};

}  // namespace tavu::speech_server
