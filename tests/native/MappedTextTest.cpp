#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include "native/zlt_speech_protocol/MappedText.h"

namespace tavu::speech_protocol {
namespace {

// A mapping of size bytes that ends where an inaccessible page begins, so
// a single byte read or written past its end crashes the test.
class GuardedMapping {
 public:
  explicit GuardedMapping(size_t size) : size_(size) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    pages_ = (size + page - 1) / page * page;
    base_ = static_cast<std::byte*>(mmap(nullptr, pages_ + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    mprotect(base_ + pages_, page, PROT_NONE);
    guardEnd_ = pages_ + page;
  }
  ~GuardedMapping() { munmap(base_, guardEnd_); }
  std::byte* data() const { return base_ + pages_ - size_; }
  size_t size() const { return size_; }

 private:
  size_t size_;
  size_t pages_ = 0;
  size_t guardEnd_ = 0;
  std::byte* base_ = nullptr;
};

TEST(MappedText, AWriterCutsTheTextToWhatFitsWithItsNul) {
  const struct {
    size_t size;
    size_t length;
    size_t kept;
  } cases[] = {{4096, 3000, 2047}, {4096, 2047, 2047}, {4096, 5, 5}, {1000000, 600000, 499999}, {3, 4, 0}};
  for (const auto& each : cases) {
    GuardedMapping mapping(each.size);
    const std::u16string text(each.length, u'x');
    EXPECT_EQ(writeMappedText(mapping.data(), mapping.size(), text), each.kept) << each.size;
    EXPECT_EQ(readMappedText(mapping.data(), mapping.size()), text.substr(0, each.kept)) << each.size;
  }
}

// The unmute speaks an empty text, whose view has no data (UBSan's check).
TEST(MappedText, AnEmptyTextLeavesOnlyTheNul) {
  for (const std::u16string_view empty : {std::u16string_view(), std::u16string_view(u"")}) {
    GuardedMapping mapping(16);
    std::memset(mapping.data(), 0x41, mapping.size());
    EXPECT_EQ(writeMappedText(mapping.data(), mapping.size(), empty), 0u);
    EXPECT_EQ(readMappedText(mapping.data(), mapping.size()), u"");
  }
}

TEST(MappedText, WritingNothingWhereEvenTheNulDoesNotFit) {
  GuardedMapping mapping(1);
  mapping.data()[0] = std::byte{'z'};
  EXPECT_EQ(writeMappedText(mapping.data(), mapping.size(), u"text"), 0u);
  EXPECT_EQ(mapping.data()[0], std::byte{'z'});
}

TEST(MappedText, ATextWithoutNulIsReadUpToTheEndOfTheMapping) {
  GuardedMapping mapping(4096);
  const std::u16string full(2048, u'A');
  std::memcpy(mapping.data(), full.data(), 4096);
  EXPECT_EQ(readMappedText(mapping.data(), mapping.size()), full);
  // An odd size: the last half character is not read.
  GuardedMapping odd(4097);
  std::memset(odd.data(), 0x41, odd.size());
  EXPECT_EQ(readMappedText(odd.data(), odd.size()).size(), 2048u);
}

TEST(MappedText, ReadsUpToTheFirstNul) {
  GuardedMapping mapping(64);
  const char16_t text[] = u"first\0second";
  std::memcpy(mapping.data(), text, sizeof(text));
  EXPECT_EQ(readMappedText(mapping.data(), mapping.size()), u"first");
  EXPECT_EQ(readMappedText(nullptr, 64), u"");
}

}  // namespace
}  // namespace tavu::speech_protocol
