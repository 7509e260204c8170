#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace tavu {

// The worker threads of the print commands, one per print: the print job
// shows its dialog and paints its pages there, so the window goes on
// meanwhile. A job's failure is reported, never thrown on.
class PrintWorkers {
 public:
  using FailureHandler = std::function<void(const std::exception&)>;

  // onFailure is called on the worker thread.
  explicit PrintWorkers(FailureHandler onFailure);
  // Waits for the running prints.
  ~PrintWorkers();
  PrintWorkers(const PrintWorkers&) = delete;
  PrintWorkers& operator=(const PrintWorkers&) = delete;

  // Runs job on a new worker thread. The job keeps alive what it prints.
  void start(std::function<void()> job);
  // Waits until every print has ended, handling the GUI thread's events
  // meanwhile: a print dialog shown there for a worker would otherwise
  // never answer. GUI thread.
  void waitForAll();
  bool isRunning() const;

 private:
  struct Worker {
    std::thread thread;
    bool finished = false;
  };

  void joinFinished();

  FailureHandler onFailure_;
  mutable std::mutex mutex_;
  std::condition_variable ended_;
  std::list<Worker> workers_;
};

}  // namespace tavu
