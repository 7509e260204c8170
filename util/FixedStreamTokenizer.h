#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class QIODevice;
class QTextStream;

namespace tavu {

// A stream tokenizer with configurable character classes. Unlike the usual
// one, no character is a number character until parseNumbers() is called.
// Reads its source forward only and never closes it.
class FixedStreamTokenizer {
 public:
  static constexpr int TT_EOF = -1;
  static constexpr int TT_EOL = '\n';
  static constexpr int TT_NUMBER = -2;
  static constexpr int TT_WORD = -3;
  static constexpr int TT_NOTHING = -4;

  // Characters from a text reader; throws std::invalid_argument when null.
  explicit FixedStreamTokenizer(QTextStream* reader);
  // Bytes taken as the characters 0 to 255; throws std::invalid_argument when null.
  explicit FixedStreamTokenizer(QIODevice* bytes);

  void resetSyntax();
  void wordChars(int lo, int hi);
  void whitespaceChars(int lo, int hi);
  void ordinaryChars(int lo, int hi);
  void ordinaryChar(int c);
  void commentChar(int c);
  void quoteChar(int c);
  void parseNumbers();

  void eolIsSignificant(bool flag) { eolIsSignificantP = flag; }
  void slashStarComments(bool flag) { slashStarCommentsP = flag; }
  void slashSlashComments(bool flag) { slashSlashCommentsP = flag; }
  void lowerCaseMode(bool flag) { forceLower = flag; }

  // Reads the next token and returns its type (also left in ttype).
  int nextToken();
  // The next nextToken() returns the current token again.
  void pushBack();
  int lineno() const { return LINENO; }
  QString toString() const;

  int ttype = TT_NOTHING;
  QString sval;  // null unless a word or quoted text
  double nval = 0;

 private:
  static constexpr uint8_t CT_WHITESPACE = 1;
  static constexpr uint8_t CT_DIGIT = 2;
  static constexpr uint8_t CT_ALPHA = 4;
  static constexpr uint8_t CT_QUOTE = 8;
  static constexpr uint8_t CT_COMMENT = 16;
  static constexpr int NEED_CHAR = 0x7fffffff;
  static constexpr int SKIP_LF = 0x7ffffffe;

  void setDefaultSyntax();
  void setClass(int lo, int hi, uint8_t bits, bool replace);
  uint8_t classOf(int c) const;
  int read();
  int skipToLineEnd();
  bool skipSlashStarComment();
  int readNumber(int c);
  int readWord(int c);
  int readQuoted(int quote);

  std::function<int()> source_;  // next character, or -1 at the end
  std::array<uint8_t, 256> ctype{};
  int peekc = NEED_CHAR;
  int LINENO = 1;
  bool pushedBack = false;
  bool forceLower = false;
  bool eolIsSignificantP = false;
  bool slashSlashCommentsP = false;
  bool slashStarCommentsP = false;
};

}  // namespace tavu
