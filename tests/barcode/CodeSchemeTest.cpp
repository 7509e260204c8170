#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "barcode/BarcodeManager.h"

namespace tavu {
namespace {

using Code = std::vector<int>;

struct Known {
  int index;
  Code code;
};

class KnownCodes : public testing::TestWithParam<Known> {};

TEST_P(KnownCodes, MapBothWays) {
  EXPECT_EQ(BarcodeManager::getCode(20, GetParam().index), GetParam().code);
  EXPECT_EQ(BarcodeManager::getCodeIndex(20, GetParam().code), GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(Range20, KnownCodes,
                         testing::Values(Known{1, {0, 1, 2}}, Known{2, {0, 1, 3}}, Known{18, {0, 1, 19}},
                                         Known{19, {0, 2, 3}}, Known{171, {0, 18, 19}}, Known{172, {1, 2, 3}},
                                         Known{388, {2, 7, 13}}, Known{1140, {17, 18, 19}}));

TEST(CodeScheme, EveryIndexHasItsOwnAscendingCodeInLexicographicOrder) {
  ASSERT_EQ(BarcodeManager::getMaxSize(20, 3), 1140);
  Code previous;
  for (int index = 1; index <= 1140; ++index) {
    const Code code = BarcodeManager::getCode(20, index);
    ASSERT_EQ(code.size(), 3u) << index;
    EXPECT_TRUE(0 <= code[0] && code[0] < code[1] && code[1] < code[2] && code[2] < 20) << index;
    EXPECT_LT(previous, code) << index;
    EXPECT_EQ(BarcodeManager::getCodeIndex(20, code), index);
    previous = code;
  }
}

TEST(CodeScheme, IndexesAndCodesOutsideTheSchemeHaveNoCounterpart) {
  for (const int index : {0, -5, 1141, INT_MAX}) EXPECT_TRUE(BarcodeManager::getCode(20, index).empty()) << index;
  EXPECT_TRUE(BarcodeManager::getCode(2, 1).empty());
  for (const Code& code : {Code{19, 18, 17}, Code{0, 1, 20}, Code{-1, 0, 1}, Code{0, 0, 1}, Code{0, 1}})
    EXPECT_EQ(BarcodeManager::getCodeIndex(20, code), -1);
  EXPECT_EQ(BarcodeManager::getCodeIndex(20, {0, 1, 2, 99}), 1);
}

TEST(CodeScheme, HugeRangesFromADamagedFileAnswerAtOnce) {
  EXPECT_EQ(BarcodeManager::getCode(INT_MAX, INT_MAX), (Code{0, 2, 4}));
  EXPECT_EQ(BarcodeManager::getCodeIndex(INT_MAX, {0, 2, 4}), INT_MAX);
  EXPECT_EQ(BarcodeManager::getCodeIndex(INT_MAX, {5, INT_MAX - 2, INT_MAX - 1}), -1);
  EXPECT_EQ(BarcodeManager::getCodeIndex(100000, {0, 99998, 99999}), -1);
  EXPECT_TRUE(BarcodeManager::getCode(2000, INT_MAX).empty());
}

TEST(CodeScheme, MaxSizeIsTheBinomialCoefficient) {
  EXPECT_EQ(BarcodeManager::getMaxSize(20, 3), 1140);
  EXPECT_EQ(BarcodeManager::getMaxSize(20, 2), 190);
  EXPECT_EQ(BarcodeManager::getMaxSize(20, 1), 20);
  EXPECT_EQ(BarcodeManager::getMaxSize(20, 0), 20);
  EXPECT_EQ(BarcodeManager::getMaxSize(2, 3), 0);
}

TEST(CodeScheme, CompareCodeOrdersByLengthThenFirstDifference) {
  EXPECT_EQ(BarcodeManager::compareCode({1, 2, 3}, {1, 2, 3}), 0);
  EXPECT_EQ(BarcodeManager::compareCode({1, 2}, {1, 2, 3}), -1);
  EXPECT_EQ(BarcodeManager::compareCode({1, 5, 3}, {1, 2, 9}), 3);
}

}  // namespace
}  // namespace tavu
