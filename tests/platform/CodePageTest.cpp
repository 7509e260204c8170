#include <gtest/gtest.h>

#include "platform/CodePage.h"

namespace tavu::platform {
namespace {

TEST(CodePage, ConvertsBetweenUtf16AndUtf8BothWays) {
  const struct {
    std::u16string utf16;
    std::string utf8;
  } cases[] = {
      {u"", ""},
      {u"Welcome to TAVU.", "Welcome to TAVU."},
      {u"Grüße, ελληνικά", "Grüße, ελληνικά"},
      {u"\u20AC \U0001F600", "\xE2\x82\xAC \xF0\x9F\x98\x80"},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(toUtf8(each.utf16), each.utf8);
    EXPECT_EQ(fromUtf8(each.utf8), each.utf16);
  }
}

TEST(CodePage, ReplacesWhatIsNotWellFormed) {
  EXPECT_EQ(toUtf8(std::u16string(1, u'\xD800') + u"a"), "\xEF\xBF\xBD" "a");
  EXPECT_EQ(toUtf8(std::u16string(1, u'\xDC00')), "\xEF\xBF\xBD");
  EXPECT_EQ(fromUtf8("\xFF" "a"), u"\uFFFD" u"a");
  EXPECT_EQ(fromUtf8("\xC3"), u"\uFFFD");                 // cut short
  EXPECT_EQ(fromUtf8("\xC0\x80"), u"\uFFFD");             // overlong
  EXPECT_EQ(fromUtf8("\xED\xA0\x80"), u"\uFFFD");         // a surrogate
  EXPECT_EQ(fromUtf8("\xE2\x82" "x"), u"\uFFFD" u"x");    // bad continuation
}

TEST(CodePage, CutsAtTheLastCharacterBoundaryWithinTheLimit) {
  const struct {
    std::string text;
    size_t limit;
    std::string head;
  } cases[] = {
      {"", 3, ""},
      {"abc", 3, "abc"},
      {"abcd", 3, "abc"},
      {"ab\xC3\xBC", 3, "ab"},                  // ü would be cut after its lead byte
      {"a\xE2\x82\xAC", 3, "a"},                // € needs three bytes
      {"a\xE2\x82\xAC", 4, "a\xE2\x82\xAC"},
      {"\xF0\x9F\x98\x80x", 3, ""},            // a character longer than the limit
      {"\xF0\x9F\x98\x80x", 4, "\xF0\x9F\x98\x80"},
      {"abc", 0, ""},
  };
  for (const auto& each : cases) EXPECT_EQ(cutToCharacterBoundary(each.text, each.limit), each.head) << each.text;
}

}  // namespace
}  // namespace tavu::platform
