#include <gtest/gtest.h>

#include <QBuffer>
#include <QTextStream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "util/FixedStreamTokenizer.h"

namespace tavu {
namespace {

using Setup = std::function<void(FixedStreamTokenizer&)>;

// Each token as "word:x", "num:x", "quote<q>:x", "eol" or "char:c".
std::vector<std::string> tokensOf(const QString& text, const Setup& setup = {}) {
  QString source = text;
  QTextStream reader(&source);
  FixedStreamTokenizer tokenizer(&reader);
  if (setup) setup(tokenizer);
  std::vector<std::string> tokens;
  for (int type; (type = tokenizer.nextToken()) != FixedStreamTokenizer::TT_EOF;) {
    if (type == FixedStreamTokenizer::TT_WORD)
      tokens.push_back("word:" + tokenizer.sval.toStdString());
    else if (type == FixedStreamTokenizer::TT_NUMBER)
      tokens.push_back("num:" + QString::number(tokenizer.nval).toStdString());
    else if (type == FixedStreamTokenizer::TT_EOL)
      tokens.push_back("eol");
    else if (type == '"' || type == '\'')
      tokens.push_back(std::string("quote") + static_cast<char>(type) + ":" + tokenizer.sval.toStdString());
    else
      tokens.push_back(std::string("char:") + static_cast<char>(type));
  }
  return tokens;
}

struct Case {
  const char* name;
  QString text;
  Setup setup;
  std::vector<std::string> expected;
};

class TokenizerTable : public testing::TestWithParam<Case> {};

TEST_P(TokenizerTable, GivesTheExpectedTokens) {
  const Case& c = GetParam();
  EXPECT_EQ(tokensOf(c.text, c.setup), c.expected);
}

const Setup numbers = [](FixedStreamTokenizer& t) { t.parseNumbers(); };
const Setup eol = [](FixedStreamTokenizer& t) { t.eolIsSignificant(true); };

INSTANTIATE_TEST_SUITE_P(
    Cases, TokenizerTable,
    testing::Values(
        Case{"DefaultNeverMakesNumbers", "12.5", {}, {"char:1", "char:2", "char:.", "char:5"}},
        Case{"NumbersWhenParsed", "12.5 -3 .25", numbers, {"num:12.5", "num:-3", "num:0.25"}},
        Case{"LoneMinusIsOrdinary", "- x", numbers, {"char:-", "word:x"}},
        Case{"SecondPointEndsANumber", "1.2.3", numbers, {"num:1.2", "num:0.3"}},
        // A word goes on through number characters: the exponent form splits in two.
        Case{"ExponentSplitsIntoNumberAndWord", "5.0E-4", numbers, {"num:5", "word:E-4"}},
        Case{"MinusAndDigitsAsWordChars", "-5",
             [](FixedStreamTokenizer& t) {
               t.wordChars('-', '-');
               t.wordChars('0', '9');
             },
             {"word:-5"}},
        Case{"WordsTakeDigitsWhenParsed", "abc1 x2y", numbers, {"word:abc1", "word:x2y"}},
        Case{"HighCharactersAreWordCharacters", QString::fromUtf8("caf\u00e9 \u0416x"), {},
             {"word:caf\u00e9", "word:\u0416x"}},
        Case{"QuotesWithEscapes", R"("a\"b\\c\n" 'it''s')", {}, {"quote\":a\"b\\c\n", "quote':it", "quote':s"}},
        Case{"OctalEscapes", R"("\101\0619\477")", {}, {"quote\":A19'7"}},
        Case{"QuoteLeftOpenEndsAtTheLineEnd", "\"open\nnext", eol, {"quote\":open", "eol", "word:next"}},
        Case{"CommentCharacterSkipsTheLine", "a / b c\nd", {}, {"word:a", "word:d"}},
        Case{"SlashSlashComments", "a // x\nb", [](FixedStreamTokenizer& t) { t.slashSlashComments(true); },
             {"word:a", "word:b"}},
        Case{"SlashStarComments", "a /* x\n y */ b", [](FixedStreamTokenizer& t) { t.slashStarComments(true); },
             {"word:a", "word:b"}},
        Case{"SlashAloneWhenNotAComment", "a / b",
             [](FixedStreamTokenizer& t) {
               t.ordinaryChar('/');
               t.slashSlashComments(true);
             },
             {"word:a", "char:/", "word:b"}},
        Case{"EndOfLineSignificantForEachEnding", "a\nb\r\nc\rd", eol,
             {"word:a", "eol", "word:b", "eol", "word:c", "eol", "word:d"}},
        Case{"EndOfLineIgnoredByDefault", "a\n\nb", {}, {"word:a", "word:b"}},
        Case{"LowerCaseMode", "MiXed", [](FixedStreamTokenizer& t) { t.lowerCaseMode(true); }, {"word:mixed"}},
        Case{"OrdinaryCharsOverrideWords", "ab",
             [](FixedStreamTokenizer& t) { t.ordinaryChars('a', 'a'); }, {"char:a", "word:b"}},
        Case{"WhitespaceCharsReplaceTheClass", "a,b", [](FixedStreamTokenizer& t) { t.whitespaceChars(',', ','); },
             {"word:a", "word:b"}},
        Case{"ResetSyntaxMakesEverythingOrdinary", "a b", [](FixedStreamTokenizer& t) { t.resetSyntax(); },
             {"char:a", "char: ", "char:b"}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(FixedStreamTokenizer, CountsLinesAndDescribesTokens) {
  QString text = "a\r\nb\n\"q\"\n 7";
  QTextStream reader(&text);
  FixedStreamTokenizer tokenizer(&reader);
  tokenizer.parseNumbers();
  EXPECT_EQ(tokenizer.toString(), "Token[NOTHING], line 1");
  tokenizer.nextToken();
  EXPECT_EQ(tokenizer.toString(), "Token[a], line 1");
  tokenizer.nextToken();
  EXPECT_EQ(tokenizer.lineno(), 2);
  tokenizer.nextToken();
  EXPECT_EQ(tokenizer.toString(), "Token[q], line 3");
  tokenizer.nextToken();
  EXPECT_EQ(tokenizer.toString(), "Token[n=7], line 4");
}

TEST(FixedStreamTokenizer, PushBackRepeatsTheTokenButNotBeforeTheFirst) {
  QString text = "one two";
  QTextStream reader(&text);
  FixedStreamTokenizer tokenizer(&reader);
  tokenizer.pushBack();
  EXPECT_EQ(tokenizer.nextToken(), FixedStreamTokenizer::TT_WORD);
  EXPECT_EQ(tokenizer.sval, "one");
  tokenizer.pushBack();
  EXPECT_EQ(tokenizer.nextToken(), FixedStreamTokenizer::TT_WORD);
  EXPECT_EQ(tokenizer.sval, "one");
  tokenizer.nextToken();
  EXPECT_EQ(tokenizer.sval, "two");
}

TEST(FixedStreamTokenizer, ByteStreamGivesCharactersUpTo255) {
  QByteArray bytes("x\xe9y \"\xff\"");
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  FixedStreamTokenizer tokenizer(&buffer);
  EXPECT_EQ(tokenizer.nextToken(), FixedStreamTokenizer::TT_WORD);
  EXPECT_EQ(tokenizer.sval, QString::fromUtf8("x\u00e9y"));
  EXPECT_EQ(tokenizer.nextToken(), '"');
  EXPECT_EQ(tokenizer.sval, QString(QChar(0xff)));
  EXPECT_EQ(tokenizer.nextToken(), FixedStreamTokenizer::TT_EOF);
  EXPECT_EQ(tokenizer.nextToken(), FixedStreamTokenizer::TT_EOF);
}

TEST(FixedStreamTokenizer, MissingSourceIsRefused) {
  EXPECT_THROW(FixedStreamTokenizer(static_cast<QTextStream*>(nullptr)), std::invalid_argument);
  EXPECT_THROW(FixedStreamTokenizer(static_cast<QIODevice*>(nullptr)), std::invalid_argument);
}

}  // namespace
}  // namespace tavu
