// Copying the medium's program folder: modes, links, replaced copies and
// failures, each logged.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "setup/FileCopier.h"
#include "setup/SetupLog.h"
#include "tests/support/TestFiles.h"

namespace tavu::setup {
namespace {

using test::readAll;
using test::writeFile;

mode_t modeOf(const QString& path) {
  struct stat info {};
  EXPECT_EQ(lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
  return info.st_mode;
}

void setMode(const QString& path, mode_t mode) { ASSERT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0); }

class FileCopierTest : public testing::Test {
 protected:
  QString source(const QString& name) const { return folder.filePath("source/" + name); }
  QString target(const QString& name) const { return folder.filePath("target/" + name); }
  bool copy() { return copier.copyFiles(folder.filePath("source"), folder.filePath("target")); }
  QString logText() const { return QString::fromUtf8(readAll(log.path())); }

  QTemporaryDir folder;
  SetupLog log{folder.filePath("setup.log")};
  FileCopier copier{log};
};

TEST_F(FileCopierTest, CopiesTheTreeKeepingPermissionsPlusOwnerWriteButNeverSetIds) {
  writeFile(source("TavuViewer"), "launcher");
  writeFile(source("lib/locale/locale_en_US.txt"), "catalogue");
  writeFile(source("doc/readme"), "read only");
  setMode(source("TavuViewer"), 06755);
  setMode(source("doc/readme"), 0444);

  EXPECT_TRUE(copy());
  EXPECT_EQ(copier.failures(), 0);
  EXPECT_EQ(readAll(target("TavuViewer")), "launcher");
  EXPECT_EQ(readAll(target("lib/locale/locale_en_US.txt")), "catalogue");
  EXPECT_EQ(modeOf(target("TavuViewer")) & 07777, 0755u);
  EXPECT_EQ(modeOf(target("doc/readme")) & 07777, 0644u);
  EXPECT_THAT(QDir(target("")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              testing::UnorderedElementsAre("TavuViewer", "lib", "doc"));
  const std::string text = logText().toStdString();
  EXPECT_THAT(text, testing::HasSubstr("CopyFiles('" + source("lib").toStdString() + "', '" +
                                       target("lib").toStdString() + "', '*')\n"));
  EXPECT_THAT(text, testing::HasSubstr("MyCopyFile('" + source("TavuViewer").toStdString() + "', " +
                                       target("TavuViewer").toStdString() + ")\n"));
}

TEST_F(FileCopierTest, ReplacesAReadOnlyEarlierCopyInAReadOnlyFolder) {
  writeFile(source("doc/license.txt"), "new terms");
  writeFile(target("doc/license.txt"), "old terms");
  setMode(target("doc/license.txt"), 0444);
  setMode(target("doc"), 0555);

  EXPECT_TRUE(copy());
  EXPECT_EQ(readAll(target("doc/license.txt")), "new terms");
  EXPECT_THAT(
      logText().toStdString(),
      testing::HasSubstr("destination file '" + target("doc/license.txt").toStdString() + "' already exists\n"));
  // No temporary is left behind.
  EXPECT_THAT(QDir(target("doc")).entryList(QDir::Files | QDir::Hidden), testing::ElementsAre("license.txt"));
}

TEST_F(FileCopierTest, CopiesLinksAsLinksAndNeverWritesThroughOne) {
  writeFile(folder.filePath("outside"), "outside");
  writeFile(source("lib/libzlt_speech.so.1"), "library");
  ASSERT_EQ(symlink("libzlt_speech.so.1", QFile::encodeName(source("lib/libzlt_speech.so")).constData()), 0);
  // An earlier installation whose file is a link to a file elsewhere.
  writeFile(source("TavuViewer"), "launcher");
  QDir().mkpath(target(""));
  ASSERT_EQ(symlink(QFile::encodeName(folder.filePath("outside")).constData(),
                    QFile::encodeName(target("TavuViewer")).constData()),
            0);

  EXPECT_TRUE(copy());
  EXPECT_EQ(QFileInfo(target("lib/libzlt_speech.so")).symLinkTarget(), target("lib/libzlt_speech.so.1"));
  EXPECT_TRUE(S_ISLNK(modeOf(target("lib/libzlt_speech.so"))));
  EXPECT_TRUE(S_ISREG(modeOf(target("TavuViewer"))));
  EXPECT_EQ(readAll(target("TavuViewer")), "launcher");
  EXPECT_EQ(readAll(folder.filePath("outside")), "outside");
}

TEST_F(FileCopierTest, AFolderLinkInTheDestinationIsRefusedAndCounted) {
  writeFile(source("lib/TavuViewerMain"), "main");
  QDir().mkpath(folder.filePath("elsewhere"));
  QDir().mkpath(target(""));
  ASSERT_EQ(symlink(QFile::encodeName(folder.filePath("elsewhere")).constData(),
                    QFile::encodeName(target("lib")).constData()),
            0);
  writeFile(source("TavuViewer"), "launcher");

  copy();
  EXPECT_EQ(copier.failures(), 1);
  EXPECT_TRUE(QDir(folder.filePath("elsewhere")).isEmpty());
  EXPECT_EQ(readAll(target("TavuViewer")), "launcher");
  EXPECT_THAT(logText().toStdString(), testing::HasSubstr("unable to create destination directory\n"));
}

TEST_F(FileCopierTest, AMissingSourceIsLoggedAndCounted) {
  EXPECT_FALSE(copy());
  EXPECT_EQ(copier.failures(), 1);
  EXPECT_THAT(logText().toStdString(), testing::HasSubstr("source directory does not exist\n"));
}

TEST_F(FileCopierTest, AFileThatCannotBeReplacedIsLoggedAndTheOthersAreCopied) {
  writeFile(source("a"), "a");
  writeFile(source("b"), "b");
  // A folder stands where the file should go.
  writeFile(target("a/inside"), "kept");

  EXPECT_FALSE(copy());
  EXPECT_EQ(copier.failures(), 1);
  EXPECT_EQ(readAll(target("a/inside")), "kept");
  EXPECT_EQ(readAll(target("b")), "b");
  EXPECT_THAT(logText().toStdString(), testing::HasSubstr("Unable to copy '" + source("a").toStdString() + "' to '" +
                                                          target("a").toStdString() + "': "));
}

}  // namespace
}  // namespace tavu::setup
