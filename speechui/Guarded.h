#pragma once

#include <exception>

#include "util/StandardStreams.h"

namespace tavu {

// Runs the body of an event handler or slot: Qt must never see an
// exception, so one is reported on the debug output and the program goes on.
template <typename Body>
void guarded(Body body) noexcept {
  try {
    body();
  } catch (const std::exception& failure) {
    printException(failure);
  } catch (...) {
    err().println(QStringLiteral("unknown exception in an event handler"));
  }
}

}  // namespace tavu
