#include <gtest/gtest.h>

#include <QRegularExpression>
#include <stdexcept>

#include "barcode/BarcodeData.h"
#include "tests/barcode/FolderTest.h"
#include "tests/support/CapturedOutput.h"

namespace tavu {
namespace {

const QRectF defaultPrintPort(0.75, 0.5, 10, 7.75);

class BarcodeDataTest : public test::FolderTest {
 protected:
  BarcodeData record(const QString& path, const QRectF& viewPort = {0, 0, 100, 80}, const QString& title = {},
                     const QString& description = {}) const {
    return BarcodeData(path, 7, 20, viewPort, defaultPrintPort, title, description);
  }
};

TEST_F(BarcodeDataTest, ExampleRecordWritesItsLineAndReadsBack) {
  const QString plan = document("maps/plan.svg");
  test::CapturedOutput output;
  const BarcodeData written(plan, 7, 20, {0, 0, 100.5, 80}, defaultPrintPort, "", "");
  EXPECT_TRUE(output.text().contains("BarcodeData: 0,1,8 index: 7\n"));
  const QString line =
      "<BarcodeData coderange=\"20\" index=\"7\" path=\"maps/plan.svg\" x=\"0.0\" y=\"0.0\" width=\"100.5\" "
      "height=\"80.0\" px=\"0.75\" py=\"0.5\" pwidth=\"10.0\" pheight=\"7.75\" title=\"\" description=\"\"/>";
  EXPECT_EQ(written.toSaveString(folder), line);
  EXPECT_EQ(written.toSaveString(folder + u'/'), line);

  const BarcodeData read = BarcodeData::parse(folder, line);
  EXPECT_EQ(read.getFilePath(), plan);
  EXPECT_EQ(read.getIndex(), 7);
  EXPECT_EQ(read.getCodeRange(), 20);
  EXPECT_EQ(read.getBarcode(), (std::vector<int>{0, 1, 8}));
  EXPECT_EQ(read.getViewPort(), QRectF(0, 0, 100.5, 80));
  EXPECT_EQ(read.getPrintPort(), defaultPrintPort);
}

TEST_F(BarcodeDataTest, DocumentOutsideTheFolderKeepsItsAbsolutePath) {
  const QString line = record("/elsewhere/TAVU2/plan.svg").toSaveString(folder);
  EXPECT_TRUE(line.contains(" path=\"/elsewhere/TAVU2/plan.svg\" ")) << line.toStdString();
  EXPECT_EQ(BarcodeData::parse(folder, line).getFilePath(), "/elsewhere/TAVU2/plan.svg");
}

TEST_F(BarcodeDataTest, RelativePathsAreReadInCanonicalForm) {
  const QString other = root + "/other/plan.svg";
  test::writeFile(other, "<svg/>");
  EXPECT_EQ(BarcodeData::parse(folder, "<BarcodeData path=\"../other/./plan.svg\"/>").getFilePath(), other);
  EXPECT_EQ(BarcodeData::parse(folder, "<BarcodeData path=\"not/yet/../there.svg\"/>").getFilePath(),
            folder + "/not/there.svg");
}

struct NumberCase {
  double value;
  const char* written;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.value; }

class NumberForm : public BarcodeDataTest, public testing::WithParamInterface<NumberCase> {};

// Rounded to the nearest thousandth once, written in the shortest form that
// reads back as the same double.
TEST_P(NumberForm, IsWrittenRoundedAndReadsBackExactly) {
  const QString line = record("/d.svg", {GetParam().value, 0, 1, 1}).toSaveString(folder);
  const auto match = QRegularExpression(" x=\"([^\"]*)\"").match(line);
  ASSERT_TRUE(match.hasMatch()) << line.toStdString();
  EXPECT_EQ(match.captured(1), GetParam().written);
  const double read = BarcodeData::parse(folder, line).getViewPort().x();
  EXPECT_EQ(read, BarcodeData::round(GetParam().value));
  EXPECT_LT(std::abs(read - GetParam().value), BarcodeData::TOLERANCE);
}

INSTANTIATE_TEST_SUITE_P(Values, NumberForm,
                         testing::Values(NumberCase{0, "0.0"}, NumberCase{10, "10.0"}, NumberCase{0.75, "0.75"},
                                         NumberCase{123.4567, "123.457"}, NumberCase{-1.2346, "-1.235"},
                                         NumberCase{1.2344, "1.234"}, NumberCase{4.0079, "4.008"}, NumberCase{0.0004, "0.0"},
                                         NumberCase{0.0006, "0.001"}, NumberCase{-0.0001, "-0.0"},
                                         NumberCase{0.1 + 0.2, "0.3"}, NumberCase{9999999.5, "9999999.5"},
                                         NumberCase{1e7, "1.0E7"}, NumberCase{12345678, "1.2345678E7"},
                                         NumberCase{-12345678.9, "-1.23456789E7"}));

TEST_F(BarcodeDataTest, TextsHoldingQuotesBackslashesAndLineEndsReadBackUnchanged) {
  const QString title = "say \"hi\" \\ to 'them'\nand\rmore";
  const QString description = "C:\\dir\\\"quoted\"\\";
  const QString path = document("we\"ird\\name.svg");
  const QString line = record(path, {0, 0, 1, 1}, title, description).toSaveString(folder);
  EXPECT_FALSE(line.contains(u'\n') || line.contains(u'\r'));
  EXPECT_TRUE(line.endsWith("\"/>"));
  const BarcodeData read = BarcodeData::parse(folder, line);
  EXPECT_EQ(read.getTitle(), title);
  EXPECT_EQ(read.getDescription(), description);
  EXPECT_EQ(read.getFilePath(), path);
  EXPECT_EQ(read.getIndex(), 7);
}

struct ReadCase {
  const char* name;
  QString line;
  int index;
  std::vector<int> code;
};

class Readable : public BarcodeDataTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(Readable, GivesTheIndexAndCode) {
  const BarcodeData read = BarcodeData::parse(folder, GetParam().line);
  EXPECT_EQ(read.getIndex(), GetParam().index);
  EXPECT_EQ(read.getBarcode(), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Readable,
    testing::Values(ReadCase{"Empty", "", 0, {}},
                    ReadCase{"NamesInAnyCase", "<BARCODEDATA CodeRange=\"20\" INDEX=\"7\"/>", 7, {0, 1, 8}},
                    ReadCase{"LowerCaseStart", "<barcodedata coderange=\"20\" index=\"5\"/>", 5, {0, 1, 6}},
                    ReadCase{"WithoutEqualsSigns", "<BarcodeData coderange \"20\" index \"3\" />", 3, {0, 1, 4}},
                    ReadCase{"UnquotedValues", "<BarcodeData coderange=20 index=7.9 />", 7, {0, 1, 8}},
                    ReadCase{"CodeGivesTheIndexOnly", "<BarcodeData coderange=\"20\" code=\"2, 7,13\"/>", 388, {}},
                    ReadCase{"IndexBeforeRangeUsesThirtySlots", "<BarcodeData index=\"29\" coderange=\"20\"/>", 29,
                             {0, 2, 3}},
                    ReadCase{"ClipAndSelectionLeaveTheCode",
                             "<BarcodeData coderange=\"20\" clip=\"rect\" selection=\"some\" index=\"1\"/>", 1,
                             {0, 1, 2}},
                    ReadCase{"NothingAfterTheEnd", "<BarcodeData coderange=\"20\" index=\"2\"/> junk=\"x", 2,
                             {0, 1, 3}},
                    ReadCase{"IndexWithoutCode", "<BarcodeData coderange=\"20\" index=\"1141\"/>", 1141, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
  const char* name;
  QString line;
  const char* message;  // empty: any message
};

class Unreadable : public BarcodeDataTest, public testing::WithParamInterface<BadCase> {};

TEST_P(Unreadable, RaisesAFormatError) {
  try {
    BarcodeData::parse(folder, GetParam().line);
    FAIL() << "no error";
  } catch (const BarcodeData::FormatError& e) {
    if (*GetParam().message) {
      EXPECT_EQ(QString::fromStdString(e.what()), GetParam().message);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Unreadable,
    testing::Values(
        BadCase{"WrongStart", "<Barcode index=\"1\"/>", "Wrong start of barcode: <Barcode index=\"1\"/>"},
        BadCase{"QuoteForAName", "<BarcodeData \"x\"", "<BarcodeData \"x\"\n wrong tag in barcode: 34"},
        BadCase{"UnknownName", "<BarcodeData color=\"red\"/>",
                "<BarcodeData color=\"red\"/>\n wrong tag in barcode:  color"},
        BadCase{"NotANumber", "<BarcodeData x=\"abc\"/>", ""}, BadCase{"TrailingText", "<BarcodeData index=\"7x\"/>", ""},
        BadCase{"EmptyNumber", "<BarcodeData width=\"\"/>", ""}, BadCase{"MissingValue", "<BarcodeData x", ""},
        BadCase{"ShortCode", "<BarcodeData code=\"1,2\"/>", ""}, BadCase{"BadSlot", "<BarcodeData code=\"1,b,3\"/>", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BarcodeDataTest, ClipAndSelectionAreWrittenBackAsRead) {
  const QString plain = "<BarcodeData coderange=\"20\" index=\"7\" path=\"plan.svg\" x=\"0.0\" y=\"0.0\" "
                        "width=\"100.0\" height=\"80.0\" px=\"0.75\" py=\"0.5\" pwidth=\"10.0\" "
                        "pheight=\"7.75\" title=\"\" description=\"\"";
  EXPECT_EQ(BarcodeData::parse(folder, plain + "/>").toSaveString(folder), plain + "/>");
  EXPECT_EQ(BarcodeData::parse(folder, plain + " clip=\"rect\"/>").toSaveString(folder), plain + " clip=\"rect\"/>");
  const QString both = plain + " clip=\"a \\\"b\\\" \\\\c\" selection=\"\"/>";
  EXPECT_EQ(BarcodeData::parse(folder, both).toSaveString(folder), both);
  const QString first = "<BarcodeData selection=\"some\" clip=\"none\" coderange=\"20\" index=\"7\" path=\"plan.svg\"/>";
  EXPECT_EQ(BarcodeData::parse(folder, first).toSaveString(folder),
            plain.left(plain.indexOf(" x=")) + " x=\"0.0\" y=\"0.0\" width=\"0.0\" height=\"0.0\" px=\"0.75\" "
                                              "py=\"0.5\" pwidth=\"10.0\" pheight=\"7.75\" title=\"\" "
                                              "description=\"\" clip=\"none\" selection=\"some\"/>");
}

TEST_F(BarcodeDataTest, NumbersAllowBlanksSignsAndExponents) {
  const BarcodeData read = BarcodeData::parse(folder, "<BarcodeData x=\" -1.5 \" y=\"+2\" width=\"1e2\" height=\".5\"/>");
  EXPECT_EQ(read.getViewPort(), QRectF(-1.5, 2, 100, 0.5));
}

TEST_F(BarcodeDataTest, EqualsComparesThePathExactlyAndValuesWithinTheTolerance) {
  const BarcodeData stored = record("/maps/Plan.svg", {10, 20, 100, 80});
  EXPECT_TRUE(stored.equals("/maps/Plan.svg", {10.0004, 19.9996, 100, 80}, {0.7504, 0.5, 10, 7.75}));
  EXPECT_FALSE(stored.equals("/maps/Plan.svg", {10.002, 20, 100, 80}, defaultPrintPort));
  EXPECT_FALSE(stored.equals("/maps/Plan.svg", {10, 20, 100, 80}, {0.75, 0.5, 10, 7.752}));
  EXPECT_FALSE(stored.equals("/maps/plan.svg", {10, 20, 100, 80}, defaultPrintPort));
  EXPECT_FALSE(stored.equals("\\maps\\Plan.svg", {10, 20, 100, 80}, defaultPrintPort));
}

TEST_F(BarcodeDataTest, AnIndexWithoutCodeMakesNoRecord) {
  EXPECT_THROW(BarcodeData("/d.svg", 0, 20, {}, defaultPrintPort, "", ""), std::invalid_argument);
  EXPECT_THROW(BarcodeData("/d.svg", 1141, 20, {}, defaultPrintPort, "", ""), std::invalid_argument);
}

}  // namespace
}  // namespace tavu
