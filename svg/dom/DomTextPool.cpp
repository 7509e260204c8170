#include "svg/dom/DomTextPool.h"

#include <algorithm>

namespace tavu::svg {

namespace {
// Large enough that the pool holds few chunks, small enough that a small
// drawing wastes little.
constexpr std::uint32_t CHUNK_CHARACTERS = 32 * 1024;
// Longer texts get a chunk of their own rather than leave a chunk half empty.
constexpr std::uint32_t OWN_CHUNK_CHARACTERS = CHUNK_CHARACTERS / 8;
// Empty text takes no room; its view points here, so that it reads as an
// empty string rather than a null one.
const char16_t EMPTY_TEXT[1] = {0};
}  // namespace

DomTextPool::Chunk& DomTextPool::chunkWithRoomFor(std::uint32_t length) {
  if (length < OWN_CHUNK_CHARACTERS && !chunks_.empty()) {
    // Only the newest shared chunk takes more text; own chunks are always full.
    Chunk& last = chunks_.back();
    if (last.capacity - last.used >= length) return last;
  }
  Chunk chunk;
  chunk.capacity = length < OWN_CHUNK_CHARACTERS ? CHUNK_CHARACTERS : length;
  chunk.characters = std::make_unique_for_overwrite<char16_t[]>(chunk.capacity);
  chunks_.push_back(std::move(chunk));
  return chunks_.back();
}

DomTextPool::Span DomTextPool::add(QStringView text) {
  if (text.isEmpty()) return {};
  const auto length = std::uint32_t(text.size());
  Chunk& chunk = chunkWithRoomFor(length);
  const Span span{std::uint32_t(&chunk - chunks_.data()), chunk.used, length};
  std::copy_n(text.utf16(), length, chunk.characters.get() + chunk.used);
  chunk.used += length;
  return span;
}

QStringView DomTextPool::view(Span span) const {
  if (span.length == 0) return QStringView(EMPTY_TEXT, qsizetype(0));
  return QStringView(chunks_[span.chunk].characters.get() + span.offset, qsizetype(span.length));
}

}  // namespace tavu::svg
