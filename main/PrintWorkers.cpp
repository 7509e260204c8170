#include "main/PrintWorkers.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>

#include "util/StandardStreams.h"

namespace tavu {

namespace {

// How long waitForAll waits for a worker before it looks at the events again.
constexpr auto EVENT_INTERVAL = std::chrono::milliseconds(20);

}  // namespace

PrintWorkers::PrintWorkers(FailureHandler onFailure) : onFailure_(std::move(onFailure)) {}

PrintWorkers::~PrintWorkers() { waitForAll(); }

void PrintWorkers::start(std::function<void()> job) {
  joinFinished();
  std::lock_guard lock(mutex_);
  Worker& worker = workers_.emplace_back();
  worker.thread = std::thread([this, &worker, job = std::move(job)] {
    try {
      job();
    } catch (const std::exception& failure) {
      printException(failure);
      if (onFailure_) onFailure_(failure);
    }
    std::lock_guard finishedLock(mutex_);
    worker.finished = true;
    ended_.notify_all();
  });
}

void PrintWorkers::joinFinished() {
  std::list<Worker> finished;
  {
    std::lock_guard lock(mutex_);
    for (auto it = workers_.begin(); it != workers_.end();) {
      const auto next = std::next(it);
      if (it->finished) finished.splice(finished.end(), workers_, it);
      it = next;
    }
  }
  for (Worker& worker : finished) worker.thread.join();
}

void PrintWorkers::waitForAll() {
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      const auto allFinished = [this] {
        return std::all_of(workers_.begin(), workers_.end(), [](const Worker& w) { return w.finished; });
      };
      if (ended_.wait_for(lock, EVENT_INTERVAL, allFinished)) break;
    }
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
  }
  joinFinished();
}

bool PrintWorkers::isRunning() const {
  std::lock_guard lock(mutex_);
  return std::any_of(workers_.begin(), workers_.end(), [](const Worker& w) { return !w.finished; });
}

}  // namespace tavu
