#pragma once

#include <exception>

#include "util/PrintStream.h"

namespace tavu {

// The program's standard output and error: the process's descriptors 1 and
// 2 until redirectStandardStreams() installs other streams.
PrintStream& out();
PrintStream& err();

// Sends out(), err(), std::cout, std::cerr and Qt's log messages to the given
// streams; null restores the process's own descriptor for that stream.
void redirectStandardStreams(PrintStream* output, PrintStream* error);

// "<type of the exception>: <its message>", the program's exception report.
QString describeException(const std::exception& exception);

// Writes the report of a caught exception on standard error, as a line.
void printException(const std::exception& exception);

}  // namespace tavu
