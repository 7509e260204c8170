#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <stdexcept>

#include "barcode/BarcodeManager.h"
#include "tests/barcode/FolderTest.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TestFiles.h"

namespace tavu {
namespace {

const QRectF printPort(0.75, 0.5, 10, 7.75);
const QRectF viewPort(0, 0, 100, 80);

// The library "default.tavu" of the user folder.
class BarcodeManagerTest : public test::FolderTest {
 protected:
  QString library() const { return folder + "/default.tavu"; }
  void writeLibrary(const QStringList& lines) const {
    test::writeFile(library(), (lines.join("\r\n") + "\r\n").toUtf8());
  }
  static QString line(int index, const QString& path) {
    return QString(
               "<BarcodeData coderange=\"20\" index=\"%1\" path=\"%2\" x=\"0.0\" y=\"0.0\" width=\"100.0\" "
               "height=\"80.0\" px=\"0.75\" py=\"0.5\" pwidth=\"10.0\" pheight=\"7.75\" title=\"\" description=\"\"/>")
        .arg(index)
        .arg(path);
  }
  QStringList savedLines() const { return QString::fromUtf8(test::readAll(library())).split("\r\n"); }
};

TEST_F(BarcodeManagerTest, MissingFileGivesAnEmptyLibraryThatTheFirstSaveCreates) {
  test::CapturedOutput output;
  BarcodeManager manager("default.tavu", folder);
  EXPECT_EQ(manager.getFilePath(), library());
  EXPECT_EQ(manager.getFolderPath(), folder);
  EXPECT_EQ(manager.getFileName(), "default.tavu");
  EXPECT_EQ(manager.getCount(), 0);
  EXPECT_TRUE(output.text().contains("Can't read file: " + library() + "\n"));

  const BarcodeData record = manager.makeBarcodeData(document("plan.svg"), viewPort, printPort);
  EXPECT_EQ(record.getIndex(), 1);
  EXPECT_EQ(record.getBarcode(), (std::vector<int>{0, 1, 2}));
  manager.save();
  EXPECT_EQ(test::readAll(library()), (line(1, "plan.svg") + "\r\n").toUtf8());
}

TEST_F(BarcodeManagerTest, AbsoluteLibraryPathIsUsedAsGiven) {
  const QString elsewhere = root + "/other/lib.tavu";
  BarcodeManager manager(elsewhere, folder);
  EXPECT_EQ(manager.getFilePath(), elsewhere);
  EXPECT_EQ(manager.getFolderPath(), root + "/other");
}

TEST_F(BarcodeManagerTest, NewViewsGetTheLowestFreeIndex) {
  writeLibrary({line(1, "a.svg"), line(2, "b.svg"), line(4, "c.svg")});
  BarcodeManager manager(library(), folder);
  EXPECT_EQ(manager.makeBarcodeData(document("d.svg"), viewPort, printPort).getIndex(), 3);
  EXPECT_EQ(manager.makeBarcodeData(document("e.svg"), viewPort, printPort).getIndex(), 5);
  EXPECT_EQ(manager.getCount(), 5);
}

TEST_F(BarcodeManagerTest, TheSameViewKeepsItsRecordAndAnyValueMovedBeyondTheToleranceGetsANewOne) {
  BarcodeManager manager(library(), folder);
  const QString plan = document("plan.svg");
  ASSERT_EQ(manager.makeBarcodeData(plan, viewPort, printPort).getIndex(), 1);
  EXPECT_EQ(manager.makeBarcodeData(plan, viewPort.adjusted(0.0004, 0, 0, 0), printPort).getIndex(), 1);
  EXPECT_EQ(manager.getCount(), 1);
  const double step = 0.0011;
  const std::vector<QRectF> views{viewPort.translated(step, 0), viewPort.translated(0, -step),
                                  viewPort.adjusted(0, 0, step, 0), viewPort.adjusted(0, 0, 0, step)};
  const std::vector<QRectF> pages{printPort.translated(step, 0), printPort.translated(0, step),
                                  printPort.adjusted(0, 0, -step, 0), printPort.adjusted(0, 0, 0, step)};
  int expected = 2;
  for (const QRectF& view : views) EXPECT_EQ(manager.makeBarcodeData(plan, view, printPort).getIndex(), expected++);
  for (const QRectF& page : pages) EXPECT_EQ(manager.makeBarcodeData(plan, viewPort, page).getIndex(), expected++);
  EXPECT_EQ(manager.makeBarcodeData(document("Plan.svg"), viewPort, printPort).getIndex(), expected);
}

TEST_F(BarcodeManagerTest, EqualViewsAreFoundAgainAfterAReload) {
  const QString plan = document("maps/plan.svg");
  const std::vector<QRectF> views{{4.0079, 4.0159, 123.4567, 99.9996}, {-3.0004, 1e7 + 0.123, 0.1 + 0.2, 7.7777},
                                  {1.0005, 2.0015, 1234.5675, 0.0005}};
  const QRectF page(0.7499, 0.5004, 9.9995, 7.7501);
  std::vector<int> indexes;
  {
    BarcodeManager manager(library(), folder);
    for (const QRectF& view : views) indexes.push_back(manager.makeBarcodeData(plan, view, page).getIndex());
    manager.save();
  }
  BarcodeManager reloaded(library(), folder);
  ASSERT_EQ(reloaded.getCount(), 3);
  // Opened again through another spelling of the same path.
  const QString sameDocument = folder + "/maps/../maps/./plan.svg";
  for (size_t i = 0; i < views.size(); ++i)
    EXPECT_EQ(reloaded.makeBarcodeData(sameDocument, views[i], page).getIndex(), indexes[i]) << i;
  EXPECT_EQ(reloaded.getCount(), 3);
}

TEST_F(BarcodeManagerTest, DocumentsReachedThroughALinkAreTheSameDocument) {
  const QString plan = document("maps/plan.svg");
  ASSERT_TRUE(QFile::link(folder + "/maps", folder + "/shortcut"));
  BarcodeManager manager(library(), folder);
  const int index = manager.makeBarcodeData(plan, viewPort, printPort).getIndex();
  EXPECT_EQ(manager.makeBarcodeData(folder + "/shortcut/plan.svg", viewPort, printPort).getIndex(), index);
  EXPECT_EQ(manager.getDataAtIndex(0).getFilePath(), plan);
}

TEST_F(BarcodeManagerTest, PathsAreStoredRelativeToTheLibraryFolder) {
  const QString inside = document("maps/plan.svg");
  const QString outside = root + "/outside/map.svg";
  test::writeFile(outside, "<svg/>");
  BarcodeManager manager(library(), folder);
  manager.makeBarcodeData(inside, viewPort, printPort);
  manager.makeBarcodeData(outside, viewPort, printPort);
  manager.save();
  EXPECT_EQ(savedLines().mid(0, 2), (QStringList{line(1, "maps/plan.svg"), line(2, outside)}));

  BarcodeManager reloaded(library(), folder);
  ASSERT_EQ(reloaded.getCount(), 2);
  EXPECT_EQ(reloaded.getDataAtIndex(0).getFilePath(), inside);
  EXPECT_EQ(reloaded.getDataAtIndex(1).getFilePath(), outside);
}

TEST_F(BarcodeManagerTest, SaveAsWritesPathsRelativeToTheNewFolder) {
  const QString inside = document("maps/plan.svg");
  BarcodeManager manager(library(), folder);
  manager.makeBarcodeData(inside, viewPort, printPort);
  const QString copy = folder + "/maps/copy.tavu";
  manager.saveAs(copy);
  EXPECT_EQ(manager.getFilePath(), copy);
  EXPECT_EQ(manager.getFolderPath(), folder + "/maps");
  EXPECT_EQ(test::readAll(copy), (line(1, "plan.svg") + "\r\n").toUtf8());
  EXPECT_EQ(BarcodeManager(copy, folder).getDataAtIndex(0).getFilePath(), inside);
}

TEST_F(BarcodeManagerTest, ABadLineIsReportedKeptAndItsIndexNeverGivenOut) {
  const QString bad = "<BarcodeData coderange=\"20\" index=\"2\" path=\"b.svg\" x=\"oops\"/>";
  const QString garbled = "<Barcod index=\"5\" path=\"e.svg\"/>";
  writeLibrary({line(1, "a.svg"), bad, line(3, "c.svg"), garbled, line(4, "d.svg")});
  test::CapturedOutput output;
  BarcodeManager manager(library(), folder);
  EXPECT_EQ(manager.getIndexArray(), (std::vector<int>{1, 3, 4}));
  EXPECT_TRUE(output.text().contains(library() + ":2: ")) << output.text().toStdString();
  EXPECT_TRUE(output.text().contains(library() + ":4: ")) << output.text().toStdString();

  EXPECT_EQ(manager.makeBarcodeData(document("new.svg"), viewPort, printPort).getIndex(), 6);
  manager.save();
  EXPECT_EQ(savedLines(), (QStringList{line(1, "a.svg"), line(3, "c.svg"), line(4, "d.svg"), line(6, "new.svg"),
                                       bad, garbled, ""}));
  BarcodeManager reloaded(library(), folder);
  EXPECT_EQ(reloaded.makeBarcodeData(document("newer.svg"), viewPort, printPort).getIndex(), 7);
}

TEST_F(BarcodeManagerTest, LinesThatGiveNoRecordAreKeptWordForWordAndBlankLinesAreNot) {
  const QString zero = "<BarcodeData coderange=\"20\" index=\"0\" path=\"zero.svg\"  title=\"Zero\"/>";
  const QString noIndex = "<barcodedata path=\"none.svg\" x=\"1.5\"/>";
  const QString negative = "<BarcodeData index=\"-3\"/>";
  const QString withView = "<BarcodeData coderange=\"20\" index=\"2\" path=\"b.svg\" x=\"0.0\" y=\"0.0\" "
                           "width=\"100.0\" height=\"80.0\" px=\"0.75\" py=\"0.5\" pwidth=\"10.0\" "
                           "pheight=\"7.75\" title=\"\" description=\"\" clip=\"rect\" selection=\"some\"/>";
  writeLibrary({line(1, "a.svg"), zero, "", noIndex, "  \t", negative, withView});
  BarcodeManager manager(library(), folder);
  EXPECT_EQ(manager.getIndexArray(), (std::vector<int>{1, 2}));
  manager.save();
  EXPECT_EQ(savedLines(), (QStringList{line(1, "a.svg"), withView, zero, noIndex, negative, ""}));
}

TEST_F(BarcodeManagerTest, LinesOfTheSameIndexAreAllLoadedAndTheFirstAnswers) {
  writeLibrary({line(2, "first.svg"), line(1, "one.svg"), line(2, "second.svg")});
  BarcodeManager manager(library(), folder);
  EXPECT_EQ(manager.getIndexArray(), (std::vector<int>{1, 2, 2}));
  EXPECT_EQ(manager.getDataByCodeIndex(2)->getFilePath(), folder + "/first.svg");
  EXPECT_EQ(manager.getData({0, 1, 3})->getFilePath(), folder + "/first.svg");
}

TEST_F(BarcodeManagerTest, AFullLibraryRefusesANewViewAndChangesNothing) {
  QStringList lines;
  for (int index = 1; index <= 1140; ++index)
    lines << (index == 700 ? "<BarcodeData index=\"700\" x=\"damaged\"/>" : line(index, QString("d%1.svg").arg(index)));
  writeLibrary(lines);
  BarcodeManager manager(library(), folder);
  ASSERT_EQ(manager.getCount(), 1139);
  test::CapturedOutput output;
  try {
    manager.makeBarcodeData(document("new.svg"), viewPort, printPort);
    FAIL() << "a page got a code";
  } catch (const BarcodeManager::LibraryFull& e) {
    EXPECT_STREQ(e.what(), "barcode library full");
  }
  EXPECT_TRUE(output.text().contains("barcode data base is full. Clean it \n"));
  EXPECT_EQ(manager.getCount(), 1139);
  EXPECT_EQ(manager.makeBarcodeData(folder + "/d1140.svg", viewPort, printPort).getIndex(), 1140);

  manager.removeDataAtIndex(0);
  EXPECT_EQ(manager.makeBarcodeData(document("new.svg"), viewPort, printPort).getIndex(), 1);
}

TEST_F(BarcodeManagerTest, AddingAnIndexInUseIsRefused) {
  writeLibrary({line(1, "a.svg")});
  BarcodeManager manager(library(), folder);
  test::CapturedOutput output;
  manager.addData(BarcodeData(folder + "/b.svg", 1, 20, viewPort, printPort, "", ""));
  EXPECT_EQ(manager.getCount(), 1);
  EXPECT_TRUE(output.text().contains("BarcodeManager.addData(): attempt to add dublicate code\n"));
  manager.addData(BarcodeData(folder + "/b.svg", 2, 20, viewPort, printPort, "", ""));
  EXPECT_EQ(manager.getCount(), 2);
}

TEST_F(BarcodeManagerTest, CodesFindTheirRecordsAndACodelessRecordMatchesNothing) {
  writeLibrary({line(1141, "none.svg"), line(388, "plan.svg")});
  BarcodeManager manager(library(), folder);
  ASSERT_EQ(manager.getCount(), 2);
  EXPECT_EQ(manager.getData({2, 7, 13})->getIndex(), 388);
  EXPECT_FALSE(manager.getData({2, 7, 14}).has_value());
  EXPECT_FALSE(manager.getData({}).has_value());
  EXPECT_FALSE(manager.getDataByCodeIndex(5).has_value());
}

TEST_F(BarcodeManagerTest, RecordsKeepFileOrderUntilSorted) {
  writeLibrary({line(5, "e.svg"), line(2, "b.svg"), line(9, "i.svg")});
  BarcodeManager manager(library(), folder);
  EXPECT_EQ(manager.getCodeAt(0), 5);
  EXPECT_EQ(manager.getIndexArray(), (std::vector<int>{2, 5, 9}));
  manager.sort();
  EXPECT_EQ((std::vector<int>{manager.getCodeAt(0), manager.getCodeAt(1), manager.getCodeAt(2)}),
            (std::vector<int>{2, 5, 9}));
  manager.removeDataAtIndex(1);
  manager.removeDataAtIndex(2);
  manager.removeDataAtIndex(-1);
  EXPECT_EQ(manager.getIndexArray(), (std::vector<int>{2, 9}));
  EXPECT_THROW(manager.getDataAtIndex(2), std::out_of_range);
  EXPECT_THROW(manager.getCodeAt(-1), std::out_of_range);
}

struct Ending {
  const char* name;
  QByteArray separator;
};

class LibraryLineEndings : public BarcodeManagerTest, public testing::WithParamInterface<Ending> {};

TEST_P(LibraryLineEndings, EndALine) {
  test::writeFile(library(), (line(1, "a.svg") + GetParam().separator + line(2, "b.svg")).toUtf8());
  EXPECT_EQ(BarcodeManager(library(), folder).getIndexArray(), (std::vector<int>{1, 2}));
}

INSTANTIATE_TEST_SUITE_P(Endings, LibraryLineEndings,
                         testing::Values(Ending{"LF", "\n"}, Ending{"CR", "\r"}, Ending{"CRLF", "\r\n"},
                                         Ending{"BlankLines", "\r\n\r\n\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BarcodeManagerTest, AFailedWriteLeavesTheOldFileAndTheLibraryPath) {
  writeLibrary({line(1, "a.svg")});
  const QByteArray original = test::readAll(library());
  BarcodeManager manager(library(), folder);
  for (int i = 0; i < 20; ++i) manager.makeBarcodeData(folder + QString("/d%1.svg").arg(i), viewPort, printPort);
  const QString copy = folder + "/copy.tavu";
  {
    test::FileSizeLimit limit(1000);
    EXPECT_THROW(manager.save(), std::runtime_error);
    EXPECT_THROW(manager.saveAs(copy), std::runtime_error);
  }
  EXPECT_EQ(test::readAll(library()), original);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"default.tavu"});
  EXPECT_EQ(manager.getFilePath(), library());
  manager.save();
  EXPECT_EQ(BarcodeManager(library(), folder).getCount(), 21);
}

// A file that is there but gives no library is never written over; a copy
// elsewhere is a library again.
TEST_F(BarcodeManagerTest, AFileThatIsNoLibraryIsNeverOverwritten) {
  const QByteArray notes = "Shopping list\r\nbread, milk\r\n";
  test::writeFile(library(), notes);
  BarcodeManager manager(library(), folder);
  EXPECT_FALSE(manager.isReadable());
  EXPECT_EQ(manager.makeBarcodeData(document("plan.svg"), viewPort, printPort).getIndex(), 1);
  EXPECT_THROW(manager.save(), std::runtime_error);
  EXPECT_THROW(manager.saveAs(folder + "/../TAVU/default.tavu"), std::runtime_error);
  EXPECT_EQ(test::readAll(library()), notes);
  EXPECT_EQ(manager.getFilePath(), library());

  const QString copy = folder + "/copy.tavu";
  manager.saveAs(copy);
  EXPECT_TRUE(manager.isReadable());
  manager.save();
  EXPECT_EQ(BarcodeManager(copy, folder).getIndexArray(), std::vector<int>{1});
  EXPECT_EQ(test::readAll(library()), notes);
}

TEST_F(BarcodeManagerTest, MissingAndEmptyFilesAreLibraries) {
  EXPECT_TRUE(BarcodeManager(library(), folder).isReadable());
  test::writeFile(library(), "");
  EXPECT_TRUE(BarcodeManager(library(), folder).isReadable());
}

// A file that is there but cannot be read may hold any number of records:
// saving over it would lose them all. Root reads every file, so as root the
// library is opened by another user, for whom only the folder is open.
TEST_F(BarcodeManagerTest, ALibraryFileThatCannotBeReadIsNeverOverwritten) {
  writeLibrary({line(1, "a.svg")});
  const QByteArray original = test::readAll(library());
  const QString copy = folder + "/copy.tavu";
  const auto body = [&] {
    test::CapturedOutput output;
    BarcodeManager manager(library(), folder);
    manager.makeBarcodeData(folder + "/b.svg", viewPort, printPort);
    try {
      manager.save();
      return 1;
    } catch (const std::runtime_error&) {
    }
    manager.saveAs(copy);
    manager.save();
    return manager.getFilePath() == copy ? 0 : 2;
  };
  const auto readOnlyByOwner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  const auto openToAll = readOnlyByOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::WriteOther |
                         QFileDevice::ExeOther;
  ASSERT_TRUE(QFile::setPermissions(root, openToAll));
  ASSERT_TRUE(QFile::setPermissions(folder, openToAll));
  ASSERT_TRUE(QFile::setPermissions(library(), readOnlyByOwner));
  std::optional<int> status = test::runAsOtherUser(body);
  if (!status) {
    ASSERT_TRUE(QFile::setPermissions(library(), {}));
    status = body();
    ASSERT_TRUE(QFile::setPermissions(library(), readOnlyByOwner));
  }
  EXPECT_EQ(status, 0);
  EXPECT_EQ(test::readAll(library()), original);
  EXPECT_EQ(QString::fromUtf8(test::readAll(copy)).count("<BarcodeData"), 1);
}

}  // namespace
}  // namespace tavu
