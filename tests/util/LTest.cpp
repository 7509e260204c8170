#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestFiles.h"
#include "util/L.h"

namespace tavu {
namespace {

class LTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder.isValid()); }
  // The catalogue of the program as it was, for the tests that set one up.
  void TearDown() override { L::setState(catalogueAsBefore); }
  QString path(const QString& name) const { return folder.filePath(name); }
  const L::State catalogueAsBefore = L::getState();
  QTemporaryDir folder;
};

struct LineEnding {
  const char* name;
  QByteArray separator;
};

class LLineEndings : public LTest, public testing::WithParamInterface<LineEnding> {};

TEST_P(LLineEndings, ReadsEntriesSectionsCommentsAndContinuations) {
  const QByteArray n = GetParam().separator;
  test::writeFile(path("locale_en_US.txt"),
                  "first = line is ignored" + n + "early = before any section" + n + "#MENU" + n + "// a comment" + n +
                      "\xEF\xBB\xBFignored = byte order mark" + n + n + "  Open  =  \xC3\x96" "ffnen  " + n +
                      "two = a=b" + n + "empty =" + n + "unknown = ?" + n + "lonely key " + n + "#MESSAGE" + n +
                      "multi = one\\" + n + "two\\ dropped" + n + "three" + n + "last = x\\");
  auto catalogue = L::getLocaleFromFile(path("locale_en_US.txt"));
  const L::Section menu = catalogue->getSection("MENU");
  EXPECT_FALSE(menu.contains("first"));
  EXPECT_FALSE(menu.contains("early"));
  EXPECT_EQ(menu.value("Open"), QString::fromUtf8("\u00d6ffnen"));
  EXPECT_EQ(menu.value("two"), "a=b");
  EXPECT_EQ(menu.value("lonely key "), "?");
  EXPECT_EQ(menu.size(), 5);
  const L::Section message = catalogue->getSection("MESSAGE");
  EXPECT_EQ(message.value("multi"), "one\ntwo\nthree");
  EXPECT_EQ(message.value("last"), "x");
  EXPECT_FALSE(catalogue->isModified());
}

INSTANTIATE_TEST_SUITE_P(Endings, LLineEndings,
                         testing::Values(LineEnding{"LF", "\n"}, LineEnding{"CR", "\r"}, LineEnding{"CRLF", "\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Read in quadratic time, this entry would take hours.
TEST_F(LTest, LongRunOfContinuationLinesIsReadWhole) {
  constexpr int continued = 500000;
  QByteArray file = "\n#MESSAGE\nlong = first\\\n";
  for (int i = 0; i < continued; ++i) file += "piece\\\n";
  file += "last\nafter = x\n";
  test::writeFile(path("c.txt"), file);
  const L::Section message = L::getLocaleFromFile(path("c.txt"))->getSection("MESSAGE");
  const QString value = message.value("long");
  EXPECT_EQ(value.size(), qsizetype{6} + continued * qsizetype{6} + 4);
  EXPECT_TRUE(value.startsWith("first\npiece\npiece\n"));
  EXPECT_TRUE(value.endsWith("piece\nlast"));
  EXPECT_EQ(message.value("after"), "x");
}

TEST_F(LTest, UndefinedValuesAnswerTheKeyWithoutRecordingIt) {
  test::writeFile(path("c.txt"), "\n#MENU\nempty =\nunknown = ?\n");
  auto catalogue = L::getLocaleFromFile(path("c.txt"));
  EXPECT_EQ(catalogue->getText("MENU", "empty"), "empty");
  EXPECT_EQ(catalogue->getText("MENU", "unknown"), "unknown");
  EXPECT_FALSE(catalogue->isModified());
}

TEST_F(LTest, MissingKeyIsTrimmedRecordedAndReturned) {
  L catalogue("en", "US");
  EXPECT_EQ(catalogue.getText("MESSAGE", "  Hello world \t"), "Hello world");
  EXPECT_TRUE(catalogue.isModified());
  EXPECT_EQ(catalogue.getSection("MESSAGE").value("Hello world"), "?");
  EXPECT_EQ(catalogue.getText("MESSAGE", "\xC2\xA0nbsp kept"), QString::fromUtf8("\u00a0nbsp kept"));
}

TEST_F(LTest, GettingASectionDoesNotMarkModified) {
  L catalogue("en", "US");
  catalogue.getSection("NEW");
  EXPECT_FALSE(catalogue.isModified());
}

TEST_F(LTest, WritesSortedSectionsAndKeysWithCrLfAndReadsBackEqual) {
  L catalogue("en", "US");
  catalogue.addData("b", "Zeta = z");
  catalogue.addData("b", "alpha = A");
  catalogue.addData("A", "two lines = first\nsecond");
  catalogue.addData("A", "undefined = ?");
  ASSERT_TRUE(catalogue.writeToFile(path("out.txt")));
  EXPECT_EQ(test::readAll(path("out.txt")),
            "\r\n"
            "\r\n#A\r\n\r\ntwo lines = first\\\r\nsecond\r\nundefined = ?\r\n"
            "\r\n#b\r\n\r\nalpha = A\r\nZeta = z\r\n");
  auto reread = L::getLocaleFromFile(path("out.txt"));
  EXPECT_EQ(reread->getSection("A"), catalogue.getSection("A"));
  EXPECT_EQ(reread->getSection("b"), catalogue.getSection("b"));
}

TEST_F(LTest, ValueWithABackslashDoesNotReadBackEqual) {
  L catalogue("en", "US");
  catalogue.addData("S", "path = C:\\dir");
  ASSERT_TRUE(catalogue.writeToFile(path("out.txt")));
  EXPECT_NE(L::getLocaleFromFile(path("out.txt"))->getSection("S").value("path"), "C:\\dir");
}

TEST_F(LTest, EntryBeforeTheFirstSectionIsNotStored) {
  L catalogue("en", "US");
  catalogue.addData(QString(), "orphan = value");
  ASSERT_TRUE(catalogue.writeToFile(path("out.txt")));
  EXPECT_EQ(test::readAll(path("out.txt")), "\r\n");
}

TEST_F(LTest, InitListsCataloguesAndSetLocaleSwitches) {
  test::writeFile(path("locale_en_US.txt"), "\n#MESSAGE\nHello = Hello\n");
  test::writeFile(path("locale_de_DE.txt"), "\n#MESSAGE\nHello = Hallo\n");
  test::writeFile(path("other.txt"), "");
  L::init(folder.path());
  EXPECT_EQ(L::getLanguagesList(), (QStringList{"de_DE", "en_US"}));
  EXPECT_EQ(L::get("MESSAGE", "Hello"), "Hello");
  const auto english = L::getCurrentL();
  L::setLocale("en_US");
  EXPECT_EQ(L::getCurrentL(), english);
  L::setLocale("fr_FR");
  EXPECT_EQ(L::getCurrentL(), english);
  L::setLocale("de_DE");
  EXPECT_EQ(L::get("MESSAGE", "Hello"), "Hallo");
  EXPECT_EQ(L::getCurrentL()->getLocaleID(), "de_DE");
}

TEST_F(LTest, InitOnAMissingFolderGivesAnEmptyCatalogueThatCannotBeSaved) {
  L::init(path("missing"));
  EXPECT_EQ(L::get("MESSAGE", "Anything"), "Anything");
  EXPECT_TRUE(L::getCurrentL()->isModified());
  EXPECT_FALSE(L::getCurrentL()->save());
  EXPECT_TRUE(L::getCurrentL()->isModified());
}

TEST_F(LTest, SaveKeepsTheOldFileAsBackupAndWritesOnlyWhenModified) {
  const QByteArray original = "\n#MESSAGE\nHello = Hello\n";
  test::writeFile(path("locale_en_US.txt"), original);
  L::init(folder.path());
  EXPECT_TRUE(L::getCurrentL()->save());
  EXPECT_FALSE(QFile::exists(path("locale_en_US.txt.bak")));
  L::get("MESSAGE", "New key");
  ASSERT_TRUE(L::getCurrentL()->save());
  EXPECT_FALSE(L::getCurrentL()->isModified());
  EXPECT_EQ(test::readAll(path("locale_en_US.txt.bak")), original);
  EXPECT_EQ(L::getLocaleFromFile(path("locale_en_US.txt"))->getSection("MESSAGE").value("New key"), "?");
}

TEST_F(LTest, FailedSaveLeavesTheCatalogueInPlace) {
  const QByteArray original = "\n#MESSAGE\nHello = Hello\n";
  test::writeFile(path("locale_en_US.txt"), original);
  L::init(folder.path());
  L::get("MESSAGE", QString(5000, u'k'));
  {
    test::FileSizeLimit limit(1000);
    EXPECT_FALSE(L::getCurrentL()->save());
  }
  EXPECT_EQ(test::readAll(path("locale_en_US.txt")), original);
  EXPECT_TRUE(L::getCurrentL()->isModified());
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
            (QStringList{"locale_en_US.txt", "locale_en_US.txt.bak"}));
}

}  // namespace
}  // namespace tavu
