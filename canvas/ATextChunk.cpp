#include "canvas/ATextChunk.h"

#include "svg/CharacterIterator.h"

namespace tavu {

ATextChunk::ATextChunkItem::ATextChunkItem(const svg::TextRunLayout* layout, const svg::CharacterIterator* aci)
    : text(aci ? aci->text() : QString()), aci(aci), layout(layout) {}

ATextChunk::ATextChunk(const svg::TextRunLayout* layout, const svg::CharacterIterator* aci)
    : selectedItem(layout, aci) {}

void ATextChunk::addItem(const svg::TextRunLayout* layout, const svg::CharacterIterator* aci) {
  items.append(ATextChunkItem(layout, aci));
}

int ATextChunk::getSelectionOffset() const {
  int sum = 0;
  for (const ATextChunkItem& item : items) {
    if (item.equals(selectedItem)) return sum;
    sum += int(item.text.size());
  }
  return sum;
}

}  // namespace tavu
