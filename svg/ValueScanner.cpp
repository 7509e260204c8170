#include "svg/ValueScanner.h"

#include "svg/Limits.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace tavu::svg {

namespace {
bool isSpace(QChar c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
}  // namespace

void ValueScanner::skipSpaces() {
  while (!atEnd() && isSpace(text_[pos_])) ++pos_;
}

void ValueScanner::skipSeparator() {
  skipSpaces();
  if (peek() == u',') {
    ++pos_;
    skipSpaces();
  }
}

std::optional<double> ValueScanner::number() {
  qsizetype p = pos_;
  std::string digits;
  auto take = [&] { digits.push_back(char(text_[p++].unicode())); };
  if (p < text_.size() && (text_[p] == u'+' || text_[p] == u'-')) take();
  bool any = false;
  while (p < text_.size() && isDigit(text_[p])) take(), any = true;
  if (p < text_.size() && text_[p] == u'.') {
    take();
    while (p < text_.size() && isDigit(text_[p])) take(), any = true;
  }
  if (!any) return std::nullopt;
  // An exponent only when digits follow, so that "1em" keeps its unit.
  if (p < text_.size() && (text_[p] == u'e' || text_[p] == u'E')) {
    qsizetype q = p + 1;
    if (q < text_.size() && (text_[q] == u'+' || text_[q] == u'-')) ++q;
    if (q < text_.size() && isDigit(text_[q])) {
      while (p < q) take();
      while (p < text_.size() && isDigit(text_[p])) take();
    }
  }
  const double value = std::strtod(digits.c_str(), nullptr);
  if (!std::isfinite(value) || std::abs(value) > limits::MAX_COORDINATE) return std::nullopt;
  pos_ = p;
  return value;
}

std::optional<bool> ValueScanner::flag() {
  if (peek() == u'0' || peek() == u'1') {
    const bool value = peek() == u'1';
    ++pos_;
    return value;
  }
  return std::nullopt;
}

QStringView ValueScanner::word() {
  const qsizetype start = pos_;
  while (!atEnd() && (text_[pos_].isLetter() || text_[pos_] == u'%')) ++pos_;
  return text_.mid(start, pos_ - start);
}

}  // namespace tavu::svg
