#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <random>
#include <stdexcept>
#include <vector>

#include "util/L.h"
#include "util/QSort.h"

namespace tavu {
namespace {

class CountingComparator : public Comparator<int> {
 public:
  int compare(const int& a, const int& b) const override {
    ++calls;
    return a - b;
  }
  mutable long calls = 0;
};

TEST(QSort, SortsObjectsWithAComparator) {
  const std::vector<std::vector<int>> cases = {
      {}, {1}, {2, 1}, {3, 1, 2}, {5, 4, 3, 2, 1}, {1, 2, 3, 4, 5, 6}, {3, 3, 1, 3, 2, 3, 3}, {9, -4, 7, 0, 7, -4, 12, 1},
  };
  for (std::vector<int> values : cases) {
    std::vector<int> expected = values;
    std::sort(expected.begin(), expected.end());
    QSort::quickSort(values, 0, static_cast<long>(values.size()) - 1, CountingComparator());
    EXPECT_EQ(values, expected);
  }
}

TEST(QSort, SortsOnlyTheGivenRange) {
  std::vector<int> values = {9, 8, 7, 6, 5, 4};
  QSort::quickSort(values, 1, 4, CountingComparator());
  EXPECT_EQ(values, (std::vector<int>{9, 5, 6, 7, 8, 4}));
}

TEST(QSort, ThreeElementsFinishAfterTheMedianStep) {
  std::vector<int> values = {3, 1, 2};
  CountingComparator comparator;
  QSort::quickSort(values, 0, 2, comparator);
  EXPECT_EQ(values, (std::vector<int>{1, 2, 3}));
  EXPECT_LE(comparator.calls, 3);
}

TEST(QSort, ManyEqualKeysTakeLinearComparisons) {
  // The plain scheme needs n*n/2 comparisons and a recursion n deep here.
  std::vector<int> values(200000, 7);
  values[100] = 3;
  CountingComparator comparator;
  QSort::quickSort(values, 0, static_cast<long>(values.size()) - 1, comparator);
  EXPECT_EQ(values.front(), 3);
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
  EXPECT_LT(comparator.calls, 10L * static_cast<long>(values.size()));
}

TEST(QSort, SortsRandomIntegersAndFewDistinctKeys) {
  std::mt19937 random(42);
  for (int distinct : {2, 10, 1000000}) {
    std::vector<int> values(5000);
    for (int& value : values) value = static_cast<int>(random() % distinct);
    std::vector<int> expected = values;
    std::sort(expected.begin(), expected.end());
    QSort::quickSort(values);
    EXPECT_EQ(values, expected) << distinct << " distinct keys";
  }
}

TEST(QSort, IntegerEdgeCases) {
  std::vector<int> empty;
  QSort::quickSort(empty);
  EXPECT_TRUE(empty.empty());
  std::vector<int> two = {5, 2};
  QSort::quickSort(two);
  EXPECT_EQ(two, (std::vector<int>{2, 5}));
}

TEST(QSort, RangeOutsideTheArrayIsAnIndexFailure) {
  std::vector<int> values = {1, 2, 3};
  EXPECT_THROW(QSort::quickSort(values, 0, 3), std::out_of_range);
  EXPECT_THROW(QSort::quickSort(values, -1, 2), std::out_of_range);
}

TEST(QSort, CatalogueComparatorIgnoresCaseAndPutsPrefixesFirst) {
  QStringList names = {"b", "Ab", "a", "ABC", "B2", "abd"};
  QSort::quickSort(names, 0, names.size() - 1, L::StringComparator());
  EXPECT_EQ(names, (QStringList{"a", "Ab", "ABC", "abd", "b", "B2"}));
  const L::StringComparator comparator;
  EXPECT_EQ(comparator.compare("Menu", "MENU"), 0);
  EXPECT_LT(comparator.compare("a", "B"), 0);
  // The lower-case codes decide: '_' (95) orders before 'a' (97), though 'A' is 65.
  EXPECT_LT(comparator.compare("_", "A"), 0);
}

}  // namespace
}  // namespace tavu
