#pragma once

#include <stdexcept>

namespace tavu::svg {

// A resource or script that the user agent's policy refuses.
class SecurityError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

}  // namespace tavu::svg
