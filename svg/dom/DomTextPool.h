#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <vector>

namespace tavu::svg {

// The text of a document's attribute values and character data, kept in
// large chunks: as QStrings each short value would cost a heap block and a
// header of its own, several times its characters.
class DomTextPool {
public:
  // Where a piece of text lies in the pool.
  struct Span {
    std::uint32_t chunk = 0;
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
  };

  DomTextPool() = default;
  DomTextPool(const DomTextPool&) = delete;
  DomTextPool& operator=(const DomTextPool&) = delete;

  Span add(QStringView text);
  QStringView view(Span span) const;
  QString string(Span span) const { return view(span).toString(); }

private:
  struct Chunk {
    std::unique_ptr<char16_t[]> characters;
    std::uint32_t capacity = 0;
    std::uint32_t used = 0;
  };

  Chunk& chunkWithRoomFor(std::uint32_t length);

  std::vector<Chunk> chunks_;
};

}  // namespace tavu::svg
