#pragma once

#include <QString>

namespace tavu::svg {

// The characters of one text run and where they stand among the
// characters of their text node.
class CharacterIterator {
public:
  CharacterIterator() = default;
  CharacterIterator(const QString& text, int begin) : text_(text), begin_(begin) {}

  const QString& text() const { return text_; }
  int beginIndex() const { return begin_; }
  int endIndex() const { return begin_ + int(text_.size()); }

private:
  QString text_;
  int begin_ = 0;
};

}  // namespace tavu::svg
