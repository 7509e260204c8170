#pragma once

#include <QString>
#include <stdexcept>

namespace tavu {

// A text that should have been a number.
class NumberFormatException : public std::invalid_argument {
 public:
  explicit NumberFormatException(const QString& text)
      : std::invalid_argument(("For input string: \"" + text + "\"").toStdString()) {}
};

}  // namespace tavu
