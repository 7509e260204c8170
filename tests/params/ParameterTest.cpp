#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <limits>

#include "params/NumberFormatException.h"
#include "params/ParameterBoolean.h"
#include "params/ParameterChoice.h"
#include "params/ParameterFloat.h"
#include "params/ParameterInt.h"
#include "params/ParameterString.h"
#include "params/ParameterStringArray.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/SettingsSnapshot.h"
#include "tests/support/TestFiles.h"
#include "util/L.h"

namespace tavu {
namespace {

constexpr double kLargest = std::numeric_limits<float>::max();

TEST(ParameterBasic, StripQuotasRemovesOnlyTheQuotesAtBothEnds) {
  EXPECT_EQ(ParameterBasic::stripQuotas(R"("""abc"")"), "abc");
  EXPECT_EQ(ParameterBasic::stripQuotas(R"(a"b)"), R"(a"b)");
  EXPECT_EQ(ParameterBasic::stripQuotas(R"(")"), "");
  EXPECT_EQ(ParameterBasic::stripQuotas(R"("")"), "");
  EXPECT_EQ(ParameterBasic::stripQuotas(""), "");
  EXPECT_EQ(ParameterBasic::stripQuotas(R"("a"b")"), R"(a"b)");
}

TEST(ParameterBasic, LabelComesFromTheCatalogueByLabelKeyOrName) {
  const test::SettingsSnapshot catalogueAsBefore;
  QTemporaryDir folder;
  test::writeFile(folder.filePath("locale_en_US.txt"),
                  "\n#UI_DESCRIPTION\nPointer Size = Size of the pointer\nUnlabelled = By name\n");
  L::init(folder.path());
  EXPECT_EQ(ParameterInt("PointerSize", "Pointer Size", 10).getDescription(), "Size of the pointer");
  EXPECT_EQ(ParameterInt("Unlabelled", 10).getDescription(), "By name");
}

TEST(ParameterBasic, OnlyNumbersStartModified) {
  EXPECT_TRUE(ParameterInt("i", 1).isModified());
  EXPECT_TRUE(ParameterFloat("f", 1).isModified());
  EXPECT_FALSE(ParameterBoolean("b", true).isModified());
  EXPECT_FALSE(ParameterChoice("c", "", 0, {"x"}).isModified());
  EXPECT_FALSE(ParameterString("s", "x").isModified());
  EXPECT_FALSE(ParameterStringArray("l", "x").isModified());
  ParameterString s("s", "x");
  s.setModified();
  EXPECT_TRUE(s.isModified());
  s.clearModified();
  EXPECT_FALSE(s.isModified());
  EXPECT_EQ(s.getEditor(), nullptr) << "no editor until one is made";
}

struct IntText {
  const char* text;
  int32_t bottom;
  int32_t top;
  int32_t expected;
};

class ParameterIntText : public testing::TestWithParam<IntText> {};

TEST_P(ParameterIntText, TruncatesThenClamps) {
  const IntText& c = GetParam();
  ParameterInt p("i", 5, c.bottom, c.top);
  p.setValue(QString(c.text));
  EXPECT_EQ(p.getIntValue(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, ParameterIntText,
                         testing::Values(IntText{"51", 0, 50, 50}, IntText{"-3.9", 0, 50, 0},
                                         IntText{"12.9", 0, 50, 12}, IntText{" 7 ", 0, 50, 7}, IntText{"+8", 0, 50, 8},
                                         IntText{"1e1", 0, 50, 10},
                                         IntText{"3000000000", ParameterInt::MIN, ParameterInt::MAX, ParameterInt::MAX},
                                         IntText{"-3e9", ParameterInt::MIN, ParameterInt::MAX, ParameterInt::MIN},
                                         IntText{"-0.9", ParameterInt::MIN, ParameterInt::MAX, 0},
                                         IntText{"1e400", ParameterInt::MIN, ParameterInt::MAX, ParameterInt::MAX},
                                         IntText{"5", 10, 0, 0}));

TEST(ParameterInt, TextThatIsNoNumberFailsAndKeepsTheValue) {
  ParameterInt p("i", 5);
  for (const char* text : {"abc", "", "NaN", "Infinity", "0x10", "1,5", "5 5", "-", "."}) {
    EXPECT_THROW(p.setValue(QString(text)), NumberFormatException) << text;
    EXPECT_EQ(p.getIntValue(), 5);
  }
}

TEST(ParameterInt, StepsPastTheEndsOfTheInt32RangeDoNotWrap) {
  ParameterInt top("i", ParameterInt::MAX);
  top.setValue(int64_t{top.getIntValue()} + 1);
  EXPECT_EQ(top.getIntValue(), ParameterInt::MAX);
  ParameterInt bottom("i", ParameterInt::MIN);
  bottom.setValue(int64_t{bottom.getIntValue()} - 1);
  EXPECT_EQ(bottom.getIntValue(), ParameterInt::MIN);
  EXPECT_EQ(bottom.getValue(), "-2147483648");
}

TEST(ParameterInt, NewRangeAppliesFromTheNextChange) {
  ParameterInt p("i", 40, 0, 50);
  p.setBottomTop(0, 30);
  EXPECT_EQ(p.getIntValue(), 40);
  p.setValue(int64_t{45});
  EXPECT_EQ(p.getIntValue(), 30);
}

TEST(ParameterFloat, TextTakesTheNearestFloatThenClamps) {
  ParameterFloat p("f", 1.5, 1.001f, 2);
  p.setValue(QString("1.2"));
  EXPECT_EQ(p.getFloatValue(), 1.2000000476837158);
  EXPECT_EQ(p.getValue(), "1.2");
  p.setValue(QString("5"));
  EXPECT_EQ(p.getValue(), "2.0");
  p.setValue(QString("abc"));
  EXPECT_EQ(p.getFloatValue(), 2.0);
  p.setValue(QString("0.5"));
  EXPECT_EQ(p.getFloatValue(), static_cast<double>(1.001f));
}

TEST(ParameterFloat, NaNAndInfinitiesNeverPassTheRange) {
  ParameterFloat p("f", 0.5);
  for (const char* text : {"NaN", "nan", "Infinity", "inf", "-Infinity"}) {
    p.setValue(QString(text));
    EXPECT_EQ(p.getFloatValue(), 0.5) << text;
  }
  p.setValue(std::nan(""));
  EXPECT_EQ(p.getFloatValue(), 0.5);
  p.setValue(QString("1e39"));
  EXPECT_EQ(p.getFloatValue(), kLargest);
  p.setValue(-std::numeric_limits<double>::infinity());
  EXPECT_EQ(p.getFloatValue(), -kLargest);
  ParameterFloat ranged("g", 0.3, 0, 2);
  ranged.setValue(std::numeric_limits<double>::infinity());
  EXPECT_EQ(ranged.getFloatValue(), 2.0);
}

TEST(ParameterFloat, DoubleRoadRoundsToSixDecimalsNotToFloat) {
  ParameterFloat p("f", 0);
  p.setValue(0.1234565);
  EXPECT_EQ(p.getFloatValue(), 0.123457);
  p.setValue(0.35);
  EXPECT_EQ(p.getFloatValue(), 0.35);
  EXPECT_EQ(ParameterFloat::round(-0.0000005), 0.0);
}

TEST(ParameterFloat, ConstructorKeepsTheDoubleAsGiven) {
  EXPECT_EQ(ParameterFloat("f", 0.35).getFloatValue(), 0.35);
  EXPECT_EQ(ParameterFloat("f", 7, 0, 2).getFloatValue(), 7.0);
}

struct FloatForms {
  double value;
  const char* shown;
  const char* stored;
};

class ParameterFloatText : public testing::TestWithParam<FloatForms> {};

TEST_P(ParameterFloatText, ShortestFormShownAndPlainDecimalsStored) {
  const FloatForms& c = GetParam();
  const ParameterFloat p("f", c.value);
  EXPECT_EQ(p.getValue(), c.shown);
  EXPECT_EQ(p.getStoredValue(), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ParameterFloatText,
    testing::Values(FloatForms{0, "0.0", "0.0"}, FloatForms{1.2000000476837158, "1.2", "1.2"},
                    FloatForms{10, "10.0", "10.0"}, FloatForms{0.75, "0.75", "0.75"}, FloatForms{0.35, "0.35", "0.35"},
                    FloatForms{-2.5, "-2.5", "-2.5"}, FloatForms{0.001, "0.001", "0.001"},
                    FloatForms{0.0005, "5.0E-4", "0.0005"}, FloatForms{1e7, "1.0E7", "10000000.0"},
                    FloatForms{9999999, "9999999.0", "9999999.0"}, FloatForms{1.25e-5, "1.25E-5", "0.0000125"},
                    FloatForms{-3.4028234663852886e38, "-3.4028235E38", "-340282346638528859811704183484516925440.0"}));

TEST(ParameterFloat, IncrementFollowsTheMagnitude) {
  const std::pair<double, double> steps[] = {{0, 0.01},
                                             {1, 0.01},
                                             {0.35, 0.01},
                                             {0.05, 0.001},
                                             {1.5, 0.1},
                                             {7.75, 0.1},
                                             {10, 0.1},
                                             {10.5, 1},
                                             {150, 10},
                                             {-150, 10},
                                             {std::numeric_limits<double>::infinity(), 0.01}};
  for (const auto& [value, step] : steps) EXPECT_DOUBLE_EQ(ParameterFloat::getIncrement(value), step) << value;
  EXPECT_DOUBLE_EQ(ParameterFloat("f", 7.75).getIncrement(), 0.1);
}

TEST(ParameterBoolean, OnlyOnInAnyCaseIsTrue) {
  ParameterBoolean p("b", false);
  for (const char* text : {"on", "ON", "On"}) {
    p.setValue(QString("off"));
    p.setValue(QString(text));
    EXPECT_TRUE(p.getBoolValue()) << text;
  }
  for (const char* text : {"yes", "true", "1", "", "onn"}) {
    p.setValue(true);
    p.setValue(QString(text));
    EXPECT_FALSE(p.getBoolValue()) << text;
  }
  EXPECT_EQ(p.getValue(), "off");
  EXPECT_FALSE(p.isModified());
}

TEST(ParameterBoolean, TextLiteralIsATextNotABool) {
  ParameterBoolean p("b", true);
  p.setValue("off");
  EXPECT_FALSE(p.getBoolValue());
}

TEST(ParameterChoice, ChoosesIgnoringCaseAndKeepsTheTextAsGiven) {
  ParameterChoice p("ScreenPortMode", "Screen Mode", "Fixed", {"Fixed", "Fit to Window"});
  p.setValue("fit to window");
  EXPECT_EQ(p.getSelectedIndex(), 1);
  EXPECT_EQ(p.getValue(), "\"Fit to Window\"");
  EXPECT_EQ(p.toString(), "Fit to Window");
  p.setValue("\"FIXED\"");
  EXPECT_EQ(p.getSelectedIndex(), 0);
}

TEST(ParameterChoice, UnknownTextChoosesTheFirstItem) {
  test::CapturedOutput output;
  ParameterChoice p("c", "", 1, {"Fixed", "Fit to Window"});
  p.setValue("Zoom");
  EXPECT_EQ(p.getSelectedIndex(), 0);
  EXPECT_EQ(p.getValue(), "\"Fixed\"");
  EXPECT_EQ(output.text(), " value not found \n");
}

TEST(ParameterChoice, NewItemsAreChosenAmongByTheKeptText) {
  test::CapturedOutput output;
  ParameterChoice voice("SpeechVoice", "Speech Voice", "mary", {"Mary"});
  voice.setItems({"Anna", "MARY"});
  EXPECT_EQ(voice.getSelectedIndex(), 1);
  EXPECT_EQ(voice.toString(), "MARY");
  EXPECT_TRUE(output.text().startsWith("ParameterChoice.setItems(2)\n"));
}

TEST(ParameterChoice, WithoutItemsItAnswersTheKeptText) {
  test::CapturedOutput output;
  ParameterChoice voice("SpeechVoice", "Speech Voice", "Mary", {"Mary"});
  voice.setItems({});
  EXPECT_EQ(voice.getValue(), "\"Mary\"");
  EXPECT_EQ(voice.getStoredValue(), "\"Mary\"");
  EXPECT_EQ(voice.toString(), "Mary");
  voice.setItems({"Anna", "Mary"});
  EXPECT_EQ(voice.getSelectedIndex(), 1);
}

TEST(ParameterChoice, IndexMustNameAnItem) {
  EXPECT_THROW(ParameterChoice("c", "", 2, {"a", "b"}), std::out_of_range);
  EXPECT_THROW(ParameterChoice("c", "", -1, {"a", "b"}), std::out_of_range);
  EXPECT_EQ(ParameterChoice("c", "", 1, {"a", "b"}).getValue(), "\"b\"");
}

TEST(ParameterString, QuotesItsTextAndStripsThemWhenSet) {
  ParameterString p("s", "x");
  p.setValue("\"a\"b\"");
  EXPECT_EQ(p.getStringValue(), "a\"b");
  EXPECT_EQ(p.getValue(), "\"a\"b\"") << "shown as it is";
  EXPECT_EQ(p.getStoredValue(), R"("a\"b")") << "stored escaped";
  EXPECT_EQ(p.getStrippedValue(), "a\"b");
}

TEST(ParameterString, StoredFormEscapesBackslashQuoteAndControls) {
  const ParameterString p("s", QString::fromUtf8("C:\\x \"y\"\r\n\t\x01 \u00fc"));
  EXPECT_EQ(p.getStoredValue(), QString::fromUtf8(R"("C:\\x \"y\"\r\n\t\001 )"
                                                  "\u00fc\""));
}

TEST(ParameterStringArray, SplitsAtCommasAndDropsEmptyPieces) {
  ParameterStringArray p("l", "\"a.svg,b.svg\"");
  EXPECT_EQ(p.getValues(), (QStringList{"a.svg", "b.svg"}));
  EXPECT_EQ(p.getValue(), "\"a.svg,b.svg\"");
  p.setValue(QString("a,,b,"));
  EXPECT_EQ(p.getValues(), (QStringList{"a", "b"}));
  p.setValue(QString(" a , b"));
  EXPECT_EQ(p.getValues(), (QStringList{" a ", " b"})) << "no trimming";
  p.setValue(QString(""));
  EXPECT_EQ(p.getItemCount(), 0);
  EXPECT_EQ(p.getValue(), "\"\"");
  EXPECT_FALSE(p.isModified());
}

TEST(ParameterStringArray, IndexesWrapRoundInBothDirections) {
  ParameterStringArray p("l", "first,second");
  EXPECT_EQ(p.getValue(5), "second");
  EXPECT_EQ(p.getValue(-2), "first");
  EXPECT_EQ(p.getValue(-1), "second");
  EXPECT_EQ(ParameterStringArray("l", "").getValue(0), "none");
}

TEST(ParameterStringArray, AddsInsertsAndRemovesEveryEqualElement) {
  ParameterStringArray p("l", "b,x,c,x");
  p.add("d");
  p.add(0, "a");
  p.remove("x");
  EXPECT_EQ(p.getValues(), (QStringList{"a", "b", "c", "d"}));
  EXPECT_THROW(p.add(5, "e"), std::out_of_range);
  EXPECT_THROW(p.add(-1, "e"), std::out_of_range);
  p.setValue(QStringList{"y", "z"});
  EXPECT_EQ(p.getValue(), "\"y,z\"");
  EXPECT_TRUE(p.isModified());
}

TEST(ParameterStringArray, CommasAndBackslashesInElementsReadBack) {
  const QStringList elements{"a,b", "c\\d", "e\\", "\\,", "plain"};
  ParameterStringArray p("l", "");
  p.setValue(elements);
  EXPECT_EQ(p.getValue(), R"("a\,b,c\\d,e\\,\\\,,plain")");
  ParameterStringArray back("l", "");
  back.setValue(p.getValue());
  EXPECT_EQ(back.getValues(), elements);
  EXPECT_EQ(ParameterStringArray("l", R"(C:\Temp,D:\)").getValues(), (QStringList{R"(C:\Temp)", R"(D:\)"}))
      << "a backslash before any other character stays";
}

}  // namespace
}  // namespace tavu
