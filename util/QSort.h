#pragma once

#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "util/Comparator.h"

namespace tavu {

// In-place ascending sorts of the closed range lo..hi. Median-of-three
// pivot with a three-way partition: runs of equal keys cost linear time,
// and recursing into the smaller side only keeps the depth logarithmic.
// Not stable.
class QSort {
 public:
  template <typename Container, typename T>
  static void quickSort(Container& items, long lo, long hi, const Comparator<T>& comparator) {
    sortRange(items, lo, hi, [&comparator](const T& a, const T& b) { return comparator.compare(a, b); });
  }

  static void quickSort(std::vector<int>& integers, long lo, long hi);
  static void quickSort(std::vector<int>& integers);

 private:
  template <typename Container, typename Compare>
  static void sortRange(Container& items, long lo, long hi, Compare compare) {
    if (lo >= hi) return;
    const long size = static_cast<long>(std::size(items));
    if (lo < 0 || hi >= size)
      throw std::out_of_range("QSort: range " + std::to_string(lo) + ".." + std::to_string(hi) +
                              " outside 0.." + std::to_string(size - 1));
    using std::swap;
    while (lo < hi) {
      const long mid = lo + (hi - lo) / 2;
      if (compare(items[lo], items[mid]) > 0) swap(items[lo], items[mid]);
      if (compare(items[mid], items[hi]) > 0) {
        swap(items[mid], items[hi]);
        if (compare(items[lo], items[mid]) > 0) swap(items[lo], items[mid]);
      }
      if (hi - lo < 3) return;  // three or fewer: the median step sorted them
      const auto pivot = items[mid];
      long less = lo, i = lo, greater = hi;
      while (i <= greater) {
        const int order = compare(items[i], pivot);
        if (order < 0)
          swap(items[less++], items[i++]);
        else if (order > 0)
          swap(items[i], items[greater--]);
        else
          ++i;
      }
      // lo..less-1 before the pivot, less..greater equal to it, greater+1..hi after it.
      if (less - lo < hi - greater) {
        sortRange(items, lo, less - 1, compare);
        lo = greater + 1;
      } else {
        sortRange(items, greater + 1, hi, compare);
        hi = less - 1;
      }
    }
  }
};

}  // namespace tavu
