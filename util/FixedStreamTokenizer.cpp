#include "util/FixedStreamTokenizer.h"

#include <QIODevice>
#include <QTextStream>
#include <cmath>
#include <stdexcept>

namespace tavu {

namespace {

bool isOctal(int c) { return c >= '0' && c <= '7'; }
bool isDecimal(int c) { return c >= '0' && c <= '9'; }

int escapedCharacter(int c) {
  switch (c) {
    case 'a': return 7;
    case 'b': return 8;
    case 'f': return 12;
    case 'n': return 10;
    case 'r': return 13;
    case 't': return 9;
    case 'v': return 11;
    default: return c;
  }
}

}  // namespace

FixedStreamTokenizer::FixedStreamTokenizer(QTextStream* reader) {
  if (!reader) throw std::invalid_argument("FixedStreamTokenizer: null reader");
  source_ = [reader]() -> int {
    const QString one = reader->read(1);
    return one.isEmpty() ? -1 : one.at(0).unicode();
  };
  setDefaultSyntax();
}

FixedStreamTokenizer::FixedStreamTokenizer(QIODevice* bytes) {
  if (!bytes) throw std::invalid_argument("FixedStreamTokenizer: null byte stream");
  source_ = [bytes]() -> int {
    char byte = 0;
    return bytes->getChar(&byte) ? static_cast<unsigned char>(byte) : -1;
  };
  setDefaultSyntax();
}

void FixedStreamTokenizer::setDefaultSyntax() {
  wordChars('a', 'z');
  wordChars('A', 'Z');
  wordChars(160, 255);
  whitespaceChars(0, ' ');
  commentChar('/');
  quoteChar('"');
  quoteChar('\'');
}

void FixedStreamTokenizer::setClass(int lo, int hi, uint8_t bits, bool replace) {
  lo = std::max(lo, 0);
  hi = std::min(hi, 255);
  for (int c = lo; c <= hi; ++c) ctype[c] = replace ? bits : static_cast<uint8_t>(ctype[c] | bits);
}

void FixedStreamTokenizer::resetSyntax() { ctype.fill(0); }
void FixedStreamTokenizer::wordChars(int lo, int hi) { setClass(lo, hi, CT_ALPHA, false); }
void FixedStreamTokenizer::whitespaceChars(int lo, int hi) { setClass(lo, hi, CT_WHITESPACE, true); }
void FixedStreamTokenizer::ordinaryChars(int lo, int hi) { setClass(lo, hi, 0, true); }

void FixedStreamTokenizer::ordinaryChar(int c) {
  if (c >= 0 && c <= 255) ctype[c] = 0;
}

void FixedStreamTokenizer::commentChar(int c) {
  if (c >= 0 && c <= 255) ctype[c] = CT_COMMENT;
}

void FixedStreamTokenizer::quoteChar(int c) {
  if (c >= 0 && c <= 255) ctype[c] = CT_QUOTE;
}

void FixedStreamTokenizer::parseNumbers() {
  setClass('0', '9', CT_DIGIT, false);
  setClass('.', '.', CT_DIGIT, false);
  setClass('-', '-', CT_DIGIT, false);
}

uint8_t FixedStreamTokenizer::classOf(int c) const { return c < 256 ? ctype[c] : CT_ALPHA; }

int FixedStreamTokenizer::read() { return source_(); }

void FixedStreamTokenizer::pushBack() {
  if (ttype != TT_NOTHING) pushedBack = true;
}

// Skips the rest of a line comment; the line end (or -1) becomes peekc.
int FixedStreamTokenizer::skipToLineEnd() {
  int c;
  while ((c = read()) != '\n' && c != '\r' && c >= 0) {
  }
  return c;
}

// Skips up to and including the next "*/"; false at the end of input.
bool FixedStreamTokenizer::skipSlashStarComment() {
  int previous = 0;
  for (;;) {
    const int c = read();
    if (c < 0) return false;
    if (c == '/' && previous == '*') return true;
    if (c == '\r' || (c == '\n' && previous != '\r')) ++LINENO;  // CR LF counts once
    previous = c;
  }
}

int FixedStreamTokenizer::nextToken() {
  if (pushedBack) {
    pushedBack = false;
    return ttype;
  }
  sval = QString();
  for (;;) {
    int c = peekc;
    if (c == SKIP_LF) {
      c = read();
      if (c == '\n') c = read();
    } else if (c == NEED_CHAR || c < 0) {
      c = read();
    }
    peekc = NEED_CHAR;
    if (c < 0) return ttype = TT_EOF;
    ttype = c;

    uint8_t type = classOf(c);
    while (type & CT_WHITESPACE) {
      if (c == '\r') {
        ++LINENO;
        if (eolIsSignificantP) {
          peekc = SKIP_LF;
          return ttype = TT_EOL;
        }
        c = read();
        if (c == '\n') c = read();
      } else {
        if (c == '\n') {
          ++LINENO;
          if (eolIsSignificantP) return ttype = TT_EOL;
        }
        c = read();
      }
      if (c < 0) return ttype = TT_EOF;
      type = classOf(c);
    }

    if (type & CT_DIGIT) return readNumber(c);
    if (type & CT_ALPHA) return readWord(c);
    if (type & CT_QUOTE) return readQuoted(c);

    if (c == '/' && (slashSlashCommentsP || slashStarCommentsP)) {
      const int next = read();
      if (next == '*' && slashStarCommentsP) {
        if (!skipSlashStarComment()) return ttype = TT_EOF;
        continue;
      }
      if (next == '/' && slashSlashCommentsP) {
        peekc = skipToLineEnd();
        continue;
      }
      if (ctype['/'] & CT_COMMENT) {
        // The character after "/" already belongs to the comment.
        peekc = (next == '\n' || next == '\r' || next < 0) ? next : skipToLineEnd();
        continue;
      }
      peekc = next;
      return ttype = '/';
    }

    if (type & CT_COMMENT) {
      peekc = skipToLineEnd();
      continue;
    }
    return ttype = c;
  }
}

int FixedStreamTokenizer::readNumber(int c) {
  bool negative = false;
  if (c == '-') {
    c = read();
    if (c != '.' && !isDecimal(c)) {
      peekc = c;
      return ttype = '-';
    }
    negative = true;
  }
  double value = 0;
  int decimals = 0;
  bool seenPoint = false;
  for (;; c = read()) {
    if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else if (isDecimal(c)) {
      value = value * 10 + (c - '0');
      if (seenPoint) ++decimals;
    } else {
      break;
    }
  }
  peekc = c;
  if (decimals > 0) value /= std::pow(10.0, decimals);
  nval = negative ? -value : value;
  return ttype = TT_NUMBER;
}

int FixedStreamTokenizer::readWord(int c) {
  QString word;
  do {
    word.append(QChar(static_cast<char16_t>(c)));
    c = read();
  } while (c >= 0 && (classOf(c) & (CT_ALPHA | CT_DIGIT)));
  peekc = c;
  sval = forceLower ? word.toLower() : word;
  return ttype = TT_WORD;
}

int FixedStreamTokenizer::readQuoted(int quote) {
  ttype = quote;
  QString text;
  int d = read();
  while (d >= 0 && d != quote && d != '\n' && d != '\r') {
    int c;
    if (d == '\\') {
      c = read();
      if (c < 0) {
        d = c;
        break;
      }
      const int first = c;
      if (isOctal(c)) {
        c -= '0';
        int c2 = read();
        if (isOctal(c2)) {
          c = (c << 3) + (c2 - '0');
          c2 = read();
          if (isOctal(c2) && first <= '3') {
            c = (c << 3) + (c2 - '0');
            d = read();
          } else {
            d = c2;
          }
        } else {
          d = c2;
        }
      } else {
        c = escapedCharacter(c);
        d = read();
      }
    } else {
      c = d;
      d = read();
    }
    text.append(QChar(static_cast<char16_t>(c)));
  }
  peekc = (d == quote) ? NEED_CHAR : d;
  sval = text;
  return ttype;
}

QString FixedStreamTokenizer::toString() const {
  QString token;
  switch (ttype) {
    case TT_EOF: token = "EOF"; break;
    case TT_EOL: token = "EOL"; break;
    case TT_WORD: token = sval; break;
    case TT_NUMBER: token = "n=" + QString::number(nval); break;
    case TT_NOTHING: token = "NOTHING"; break;
    default:
      if (ttype >= 0 && ttype < 256 && (ctype[ttype] & CT_QUOTE))
        token = sval;
      else
        token = QString("'") + QChar(static_cast<char16_t>(ttype)) + "'";
  }
  return "Token[" + token + "], line " + QString::number(LINENO);
}

}  // namespace tavu
