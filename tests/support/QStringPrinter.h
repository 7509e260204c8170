#pragma once

#include <QString>
#include <ostream>

// Readable failures: a text as the trace lines print it.
void PrintTo(const QString& text, std::ostream* os);
