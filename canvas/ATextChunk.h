#pragma once

#include <QList>
#include <QString>

namespace tavu {

namespace svg {
class CharacterIterator;
class TextRunLayout;
}  // namespace svg

// The text runs of one text node with the run under the point selected.
// Runs are the graphics tree's: a chunk is valid while its tree is
// installed.
class ATextChunk {
 public:
  // One run: its characters, their iterator and the run's layout.
  class ATextChunkItem {
   public:
    ATextChunkItem(const svg::TextRunLayout* layout, const svg::CharacterIterator* aci);
    // Items are equal when they hold the same iterator.
    bool equals(const ATextChunkItem& other) const { return aci == other.aci; }

    QString text;
    const svg::CharacterIterator* aci;
    const svg::TextRunLayout* layout;
  };

  // A chunk whose selected item is made from the run; no items yet.
  ATextChunk(const svg::TextRunLayout* layout, const svg::CharacterIterator* aci);

  void addItem(const svg::TextRunLayout* layout, const svg::CharacterIterator* aci);
  QString getSelectedText() const { return selectedItem.text; }
  const svg::CharacterIterator* getSelectedACI() const { return selectedItem.aci; }
  // The number of characters in the items before the selected one.
  int getSelectionOffset() const;

 private:
  QList<ATextChunkItem> items;
  ATextChunkItem selectedItem;
};

}  // namespace tavu
