#pragma once

#include "svg/CharacterIterator.h"
#include "svg/TextRunLayout.h"
#include "svg/TextStyle.h"

#include <memory>
#include <optional>
#include <vector>

namespace tavu::svg {

// A stretch of a text node's characters with one position, style and
// element: its layout and its characters.
class TextRun {
public:
  TextRun(const TextRunLayout& layout, const CharacterIterator& characters,
          std::shared_ptr<const TextStyle> style)
      : layout_(layout), characters_(characters), style_(std::move(style)) {}

  const TextRunLayout& layout() const { return layout_; }
  const CharacterIterator& characters() const { return characters_; }
  const TextStyle& style() const { return *style_; }

private:
  TextRunLayout layout_;
  CharacterIterator characters_;
  std::shared_ptr<const TextStyle> style_;
};

// The object bounding box of a text: the box of its glyph outlines, or of
// its character cells when no glyph has one (only spaces); none without
// characters.
std::optional<QRectF> objectBoundingBox(const std::vector<TextRun>& runs);

}  // namespace tavu::svg
