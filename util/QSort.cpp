#include "util/QSort.h"

namespace tavu {

void QSort::quickSort(std::vector<int>& integers, long lo, long hi) {
  sortRange(integers, lo, hi, [](int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); });
}

void QSort::quickSort(std::vector<int>& integers) {
  quickSort(integers, 0, static_cast<long>(integers.size()) - 1);
}

}  // namespace tavu
