#pragma once

#include <QStringView>
#include <optional>

namespace tavu::svg {

// Reads SVG numbers, flags and separators from attribute text, the way
// path data, lists and transforms spell them ("10-5", ".5.5", "1e2").
class ValueScanner {
public:
  explicit ValueScanner(QStringView text) : text_(text) {}

  void skipSpaces();
  // Skips blanks and at most one comma.
  void skipSeparator();
  bool atEnd() const { return pos_ >= text_.size(); }
  QChar peek() const { return atEnd() ? QChar() : text_[pos_]; }
  void advance() { ++pos_; }
  qsizetype position() const { return pos_; }
  // A number, or none (position unchanged) when none stands here or it is
  // not finite or absurdly large.
  std::optional<double> number();
  // A path flag: a single 0 or 1.
  std::optional<bool> flag();
  // The rest of an identifier-like word (letters, '%').
  QStringView word();

private:
  QStringView text_;
  qsizetype pos_ = 0;
};

}  // namespace tavu::svg
