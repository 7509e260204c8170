#pragma once

namespace tavu {

// The program's comparison interface, used by QSort.
template <typename T>
class Comparator {
 public:
  virtual ~Comparator() = default;
  // Negative, 0 or positive as a orders before, with or after b.
  virtual int compare(const T& a, const T& b) const = 0;
};

}  // namespace tavu
