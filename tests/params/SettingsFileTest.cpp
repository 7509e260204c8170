#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <limits>
#include <memory>

#include "params/ParameterBoolean.h"
#include "params/ParameterChoice.h"
#include "params/ParameterFloat.h"
#include "params/ParameterInt.h"
#include "params/ParameterString.h"
#include "params/ParameterStringArray.h"
#include "params/SettingsFile.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TestFiles.h"

namespace tavu {

// The fixture below takes the class's name for the tests' names.
using SettingsFileIO = SettingsFile;

namespace {

class SettingsFile : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder.isValid()); }
  QString settingsPath() const { return folder.filePath("TAVU/TAVU_settings.txt"); }
  void writeSettings(const QByteArray& text) { test::writeFile(settingsPath(), text); }

  QTemporaryDir folder;
};

// Every kind at its extremes, with the texts a file path may hold.
struct AllKinds {
  ParameterInt smallest{"Smallest", ParameterInt::MIN};
  ParameterInt largest{"Largest", ParameterInt::MAX};
  ParameterFloat floatMax{"FloatMax", std::numeric_limits<float>::max()};
  ParameterFloat floatMin{"FloatMin", -std::numeric_limits<float>::max()};
  ParameterFloat tinyNormal{"TinyNormal", std::numeric_limits<float>::min()};
  ParameterFloat tiniest{"Tiniest", std::numeric_limits<float>::denorm_min()};
  ParameterFloat fraction{"Fraction", 0.0005f};
  ParameterFloat large{"Large", 1e7f};
  ParameterFloat digits{"Digits", 123456.79f};
  ParameterFloat negative{"Negative", -0.1f};
  ParameterBoolean on{"On", true};
  ParameterBoolean off{"Off", false};
  ParameterChoice choice{"Choice", "", 2, {"plain", "Fit to Window", "with \"quotes\", a\\backslash"}};
  ParameterString path{"Path", QString::fromUtf8("C:\\Users\\\"me\"\\a,b\r\nline two\ttab \u00e9\u6f22")};
  ParameterString quotedEnds{"QuotedEnds", "\"both ends\""};
  ParameterString empty{"Empty", ""};
  ParameterStringArray list{"List", ""};

  AllKinds() { list.setValue(QStringList{"a,b", "c\\d", "\"q\"", "line\nbreak", "e\\", "/tmp/x y.svg"}); }
  std::vector<Parameter*> all() {
    return {&smallest, &largest, &floatMax, &floatMin, &tinyNormal, &tiniest,    &fraction, &large, &digits,
            &negative, &on,      &off,      &choice,   &path,       &quotedEnds, &empty,    &list};
  }
};

// The same parameters holding other values.
struct OtherValues : AllKinds {
  OtherValues() {
    for (ParameterInt* p : {&smallest, &largest}) p->setValue(int64_t{7});
    for (ParameterFloat* p : {&floatMax, &floatMin, &tinyNormal, &tiniest, &fraction, &large, &digits, &negative})
      p->setValue(1.5);
    on.setValue(false);
    off.setValue(true);
    choice.setValue("plain");
    for (ParameterString* p : {&path, &quotedEnds, &empty}) p->setValue("other");
    list.setValue(QStringList{"other"});
  }
};

TEST_F(SettingsFile, EveryKindReadsBackIdenticalAtItsExtremes) {
  test::CapturedOutput output;
  AllKinds written;
  SettingsFileIO::savePreferences(settingsPath(), written.all());
  OtherValues read;
  SettingsFileIO::readPreferences(settingsPath(), read.all());
  EXPECT_EQ(read.smallest.getIntValue(), ParameterInt::MIN);
  EXPECT_EQ(read.largest.getIntValue(), ParameterInt::MAX);
  for (size_t i = 2; i <= 9; ++i) {
    const auto* w = static_cast<ParameterFloat*>(written.all()[i]);
    const auto* r = static_cast<ParameterFloat*>(read.all()[i]);
    EXPECT_EQ(r->getFloatValue(), w->getFloatValue()) << w->getName().toStdString();
  }
  EXPECT_TRUE(read.on.getBoolValue());
  EXPECT_FALSE(read.off.getBoolValue());
  EXPECT_EQ(read.choice.getSelectedIndex(), 2);
  EXPECT_EQ(read.path.getStringValue(), written.path.getStringValue());
  EXPECT_EQ(read.quotedEnds.getStringValue(), "\"both ends\"");
  EXPECT_EQ(read.empty.getStringValue(), "");
  EXPECT_EQ(read.list.getValues(), written.list.getValues());
  EXPECT_FALSE(QFile::exists(settingsPath() + ".bad"));
  EXPECT_EQ(output.text(), "");
}

TEST_F(SettingsFile, FloatsAreWrittenInPlainDecimals) {
  AllKinds written;
  SettingsFileIO::savePreferences(settingsPath(), written.all());
  const QString text = QString::fromUtf8(test::readAll(settingsPath()));
  EXPECT_TRUE(text.contains("\r\nFraction = 0.0005\r\nLarge = 10000000.0\r\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("\r\nTiniest = 0.000000000000000000000000000000000000000000001\r\n"));
  EXPECT_TRUE(text.startsWith("Smallest = -2147483648\r\nLargest = 2147483647\r\n"));
}

TEST_F(SettingsFile, ExponentFormOfEarlierFilesIsReadToo) {
  writeSettings("Small = 5.0E-4\r\nLarge = 1.0E7\r\nNegative = -1.5E-5\r\nAfter = 7\r\n");
  ParameterFloat small("Small", 1), large("Large", 1), negative("Negative", 1);
  ParameterInt after("After", 1);
  SettingsFileIO::readPreferences(settingsPath(), {&small, &large, &negative, &after});
  EXPECT_EQ(small.getFloatValue(), static_cast<double>(5e-4f));
  EXPECT_EQ(large.getFloatValue(), 1e7);
  EXPECT_EQ(negative.getFloatValue(), static_cast<double>(-1.5e-5f));
  EXPECT_EQ(after.getIntValue(), 7) << "the pairs after it keep their places";
}

// Hand-edited files, and what the text settings a and b and the int
// PointerSize (10, range 1..100) receive from them.
struct TokenCase {
  const char* name;
  QByteArray file;
  QString a;
  QString b;
  int pointerSize;
};

class SettingsTokens : public SettingsFile, public testing::WithParamInterface<TokenCase> {};

TEST_P(SettingsTokens, ReadAsPairsOfTokens) {
  const TokenCase& c = GetParam();
  test::CapturedOutput output;
  writeSettings(c.file);
  ParameterString a("a", "unset"), b("b", "unset");
  ParameterInt pointerSize("PointerSize", "Pointer Size", 10, 1, 100);
  SettingsFileIO::readPreferences(settingsPath(), {&a, &b, &pointerSize});
  EXPECT_EQ(a.getStringValue(), c.a);
  EXPECT_EQ(b.getStringValue(), c.b);
  EXPECT_EQ(pointerSize.getIntValue(), c.pointerSize);
  EXPECT_EQ(output.text(), "");
  EXPECT_FALSE(QFile::exists(settingsPath() + ".bad"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsTokens,
    testing::Values(TokenCase{"OneLine", "PointerSize = 25", "unset", "unset", 25},
                    TokenCase{"KeysIgnoreCaseAndNeedNoEquals", "pointersize 7", "unset", "unset", 7},
                    TokenCase{"ValuesAreClamped", "PointerSize = 250", "unset", "unset", 100},
                    TokenCase{"AnySeparators", "a ==== \r\n\r\n\t x\nb=y", "x", "y", 10},
                    TokenCase{"LineEndsOfEveryKind", "a x\rb y\r\nPointerSize 3\n", "x", "y", 3},
                    TokenCase{"Comments", "// a 1\r\na x /* b 2\r\n PointerSize 3 */ b y\r\n/ PointerSize 4\r\n", "x",
                              "y", 10},
                    TokenCase{"NumbersAsIntegerTextWhenIntegral", "a 10.0 b 5.", "10", "5", 10},
                    TokenCase{"NumbersAsShortestDecimals", "a 0.75 b -.5", "0.75", "-0.5", 10},
                    TokenCase{"LargeNumbersSaturateTheInt", "PointerSize -3000000000", "unset", "unset", 1},
                    TokenCase{"QuotedTextWithEscapes", R"(a "x \"y\" \\z\n" b "tab\there\101")", "x \"y\" \\z\n",
                              "tab\there"
                              "A",
                              10},
                    TokenCase{"UnescapedBackslashIsLost", R"(a "C:\Temp")", "C:Temp", "unset", 10},
                    TokenCase{"QuoteLeftOpenEndsAtTheLineEnd", "a \"open\r\nb y", "open", "y", 10},
                    TokenCase{"WordsTakeDigitsMinusAndUnderscore", "a x_1-2 b _y", "x_1-2", "_y", 10},
                    TokenCase{"CharactersBeyondAsciiAreWordCharacters", "a caf\xC3\xA9", QString::fromUtf8("caf\u00e9"),
                              "unset", 10},
                    TokenCase{"LastTokenWithoutPartnerIsIgnored", "a x b", "x", "unset", 10},
                    TokenCase{"KeyWithoutValuePairsWithTheNextKey", "Foo =\r\nPointerSize = 7", "unset", "unset", 10},
                    TokenCase{"UnknownKeysAreSkipped", "Unknown 1 a x", "x", "unset", 10},
                    TokenCase{"LaterPairOfAKeyWins", "a x a y", "y", "unset", 10},
                    TokenCase{"EmptyFile", "", "unset", "unset", 10}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadCharacter {
  const char* name;
  QByteArray file;
  int line;
  QString character;
};

class SettingsBadCharacter : public SettingsFile, public testing::WithParamInterface<BadCharacter> {};

TEST_P(SettingsBadCharacter, AppliesNothingAndKeepsTheFileAside) {
  const BadCharacter& c = GetParam();
  test::CapturedOutput output;
  writeSettings(c.file);
  ParameterString a("a", "unset");
  SettingsFileIO::readPreferences(settingsPath(), {&a});
  EXPECT_EQ(a.getStringValue(), "unset");
  EXPECT_TRUE(output.text().startsWith("line: " + QString::number(c.line) +
                                       "\nwrong character in parameters: " + c.character + "\n"))
      << output.text().toStdString();
  EXPECT_TRUE(output.text().contains(settingsPath() + ".bad"));
  EXPECT_FALSE(QFile::exists(settingsPath()));
  EXPECT_EQ(test::readAll(settingsPath() + ".bad"), c.file);
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsBadCharacter,
                         testing::Values(BadCharacter{"PeriodAlone", "a = x\r\n.\r\n", 2, ".(46)"},
                                         BadCharacter{"NoDigitBeforeThePoint", "a = x\r\nb = .5", 2, ".(46)"},
                                         BadCharacter{"MinusWithoutANumber", "a = x -y", 1, "-(45)"},
                                         BadCharacter{"SingleQuote", "a 'x'", 1, "'(39)"},
                                         BadCharacter{"Comma", "a x,y", 1, ",(44)"},
                                         BadCharacter{"PointAfterAWord", "a x.y", 1, ".(46)"},
                                         BadCharacter{"Delete", "a x\n\n\x7f", 3, QString(QChar(127)) + "(127)"},
                                         BadCharacter{"UnquotedBackslash", "a \\Temp", 1, "\\(92)"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFile, BadCharacterOnLine2LeavesZoomStepAtItsDefault) {
  test::CapturedOutput output;
  writeSettings("ZoomStep = 1.25\r\n.\r\n");
  ParameterFloat zoomStep("ZoomStep", "Zoom Step", 1.2f, 1.001f, 2);
  SettingsFileIO::readPreferences(settingsPath(), {&zoomStep});
  EXPECT_EQ(zoomStep.getFloatValue(), static_cast<double>(1.2f));
  EXPECT_EQ(output.text(),
            "line: 2\nwrong character in parameters: .(46)\n"
            "the settings file could not be read; it is kept as " +
                settingsPath() + ".bad\n");
}

TEST_F(SettingsFile, RefusedValueEndsTheReadingThereAndKeepsTheFileAside) {
  test::CapturedOutput output;
  writeSettings("a = before\r\nPointerSize = \"abc\"\r\nb = after\r\n");
  ParameterString a("a", "unset"), b("b", "unset");
  ParameterInt pointerSize("PointerSize", 10);
  SettingsFileIO::readPreferences(settingsPath(), {&a, &b, &pointerSize});
  EXPECT_EQ(a.getStringValue(), "before");
  EXPECT_EQ(pointerSize.getIntValue(), 10);
  EXPECT_EQ(b.getStringValue(), "unset");
  EXPECT_TRUE(output.text().startsWith("tavu::NumberFormatException: For input string: \"abc\"\n"))
      << output.text().toStdString();
  EXPECT_TRUE(QFile::exists(settingsPath() + ".bad"));
}

// Runs body as a user who cannot open a file of mode 0: another user where
// this one is root (whom no permission stops), else this one.
int asUserLockedOut(const std::function<int()>& body) {
  if (const std::optional<int> status = test::runAsOtherUser(body)) return *status;
  return body();
}

TEST_F(SettingsFile, FileThatCannotBeOpenedIsKeptAsideNotOverwritten) {
  writeSettings("PointerSize = 25\r\n");
  const QFileDevice::Permissions open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
  for (const QString& name : {folder.path(), QFileInfo(settingsPath()).path()}) QFile::setPermissions(name, open);
  QFile::setPermissions(settingsPath(), {});
  // The start reads the settings and the exit writes them.
  const int status = asUserLockedOut([this] {
    ParameterInt pointerSize("PointerSize", 10);
    const bool writable = SettingsFileIO::readPreferences(settingsPath(), {&pointerSize});
    if (writable) SettingsFileIO::savePreferences(settingsPath(), {&pointerSize});
    return writable && pointerSize.getIntValue() == 10 ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(test::readAll(settingsPath() + ".bad"), "PointerSize = 25\r\n");
  EXPECT_EQ(test::readAll(settingsPath()), "PointerSize = 10\r\n");
}

TEST_F(SettingsFile, SecondBadFileKeepsTheFirstCopyAside) {
  ParameterString a("a", "unset");
  for (const QByteArray& text : {QByteArray("a = first,"), QByteArray("a = second,"), QByteArray("a = third,")}) {
    writeSettings(text);
    EXPECT_TRUE(SettingsFileIO::readPreferences(settingsPath(), {&a}));
  }
  EXPECT_EQ(test::readAll(settingsPath() + ".bad"), "a = first,");
  EXPECT_EQ(test::readAll(settingsPath() + ".bad.2"), "a = second,");
  EXPECT_EQ(test::readAll(settingsPath() + ".bad.3"), "a = third,");
  EXPECT_FALSE(QFile::exists(settingsPath()));
}

TEST_F(SettingsFile, BadFileThatCannotBeKeptAsideMustNotBeWritten) {
  test::writeFile(settingsPath() + ".bad", "kept");
  for (int copy = 2; copy <= SettingsFileIO::MAX_KEPT_ASIDE; ++copy)
    test::writeFile(settingsPath() + ".bad." + QString::number(copy), "kept");
  writeSettings("a = last,");
  test::CapturedOutput output;
  ParameterString a("a", "unset");
  EXPECT_FALSE(SettingsFileIO::readPreferences(settingsPath(), {&a}));
  EXPECT_EQ(test::readAll(settingsPath()), "a = last,");
  EXPECT_TRUE(output.text().endsWith("can't keep the unreadable settings file aside: " + settingsPath() + ".bad." +
                                     QString::number(SettingsFileIO::MAX_KEPT_ASIDE) + " is taken\n"))
      << output.text().toStdString();
}

TEST_F(SettingsFile, MissingFileIsReportedAndChangesNothing) {
  test::CapturedOutput output;
  ParameterInt pointerSize("PointerSize", 10);
  SettingsFileIO::readPreferences(settingsPath(), {&pointerSize});
  EXPECT_EQ(pointerSize.getIntValue(), 10);
  EXPECT_EQ(output.text(), "SettingsFile.readPreferences(" + settingsPath() + "): No such file or directory\n");
  EXPECT_FALSE(QFile::exists(settingsPath() + ".bad"));
}

TEST_F(SettingsFile, WriterCreatesMissingFoldersAndWritesOneLinePerSetting) {
  const QString deep = folder.filePath("home/user/TAVU/TAVU_settings.txt");
  ParameterInt pointerSize("PointerSize", 10);
  ParameterString empty("LastOpenFolder", "");
  SettingsFileIO::savePreferences(deep, {&pointerSize, &empty});
  EXPECT_EQ(test::readAll(deep), "PointerSize = 10\r\nLastOpenFolder = \"\"\r\n");
  EXPECT_EQ(QDir(folder.filePath("home/user/TAVU")).entryList(QDir::Files), QStringList{"TAVU_settings.txt"})
      << "no temporary file is left behind";
}

TEST_F(SettingsFile, FailedWriteKeepsTheOldFileAndSaysSo) {
  writeSettings("PointerSize = 25\r\n");
  ParameterString longText("LastOpenFolder", QString(5000, u'x'));
  test::CapturedOutput output;
  {
    test::FileSizeLimit limit(1000);
    SettingsFileIO::savePreferences(settingsPath(), {&longText});
  }
  EXPECT_EQ(test::readAll(settingsPath()), "PointerSize = 25\r\n");
  EXPECT_TRUE(output.text().startsWith("SettingsFile.savePreferences(" + settingsPath() + "): "))
      << output.text().toStdString();
}

TEST_F(SettingsFile, FolderThatCannotBeMadeIsReported) {
  test::writeFile(folder.filePath("file"), "not a folder");
  const QString path = folder.filePath("file/TAVU/TAVU_settings.txt");
  test::CapturedOutput output;
  ParameterInt pointerSize("PointerSize", 10);
  SettingsFileIO::savePreferences(path, {&pointerSize});
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_EQ(output.text(), "SettingsFile.savePreferences(" + path + "): can't create the folder " +
                               folder.filePath("file/TAVU") + "\n");
}

}  // namespace
}  // namespace tavu
