// The installation's steps without a window: what it shows and where it
// stops when folders cannot be formed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "setup/Installation.h"
#include "setup/InstallationView.h"
#include "tests/support/TestFiles.h"

namespace tavu::setup {
namespace {

using test::readAll;
using test::writeFile;
using test::writeScript;

class RecordingView : public InstallationView {
 public:
  void setProgress(const QString& text) override { progress.append(text); }
  void showMessage(const QString& text) override { messages.append(text); }
  void enableStart() override { startEnabled = true; }
  bool openPage(const QUrl& page) override {
    pages.append(page);
    return true;
  }
  void finish(int status) override { finishedWith = status; }

  QStringList progress, messages;
  QList<QUrl> pages;
  bool startEnabled = false;
  int finishedWith = -1;
};

class InstallationTest : public testing::Test {
 protected:
  void SetUp() override {
    writeFile(medium.filePath("program/TavuViewer"), "launcher");
    for (const char* helper : {"extra/SpeechLibrarySetup", "extra/SpeechDataSetup"})
      writeScript(medium.filePath(helper), "exit 0");
  }
  // The installation of a user with the environment, below the root.
  void install(const QStringList& environment) {
    QProcessEnvironment variables;
    variables.insert("TAVU_SETUP_ROOT", root.path());
    for (const QString& entry : environment) variables.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
    Installation(InstallFolders::form(variables, false, medium.path()), view, log).run();
  }
  QString logText() const { return QString::fromUtf8(readAll(log.path())); }

  QTemporaryDir medium, root, logFolder;
  SetupLog log{logFolder.filePath("NorvaneTAVUSetup.log")};
  RecordingView view;
};

TEST_F(InstallationTest, WithoutAnInstallationFolderSaysSoAndInstallsNothing) {
  install({});
  ASSERT_EQ(view.messages.size(), 1);
  EXPECT_THAT(view.messages.front().toStdString(), testing::HasSubstr("Nothing has been installed."));
  EXPECT_EQ(view.finishedWith, 1);
  EXPECT_TRUE(view.progress.isEmpty());
  EXPECT_TRUE(view.pages.isEmpty());
  EXPECT_TRUE(QDir(root.path()).isEmpty());
}

TEST_F(InstallationTest, MenuAndFileTypeFilesWithoutAFolderAreSkippedLoggedAndCounted) {
  install({"XDG_DATA_HOME=/data"});
  EXPECT_EQ(readAll(root.filePath("data/Norvane/TavuViewer_1.0/TavuViewer")), "launcher");
  EXPECT_TRUE(QFileInfo::exists(root.filePath("data/applications/norvane-tavuviewer.desktop")));
  EXPECT_TRUE(QFileInfo::exists(root.filePath("data/desktop-directories/norvane-norvane.directory")));
  EXPECT_THAT(logText().toStdString(), testing::HasSubstr("no folder for norvane-norvane.menu: skipped\n"));
  EXPECT_THAT(logText().toStdString(), testing::HasSubstr("file types not registered\n"));
  EXPECT_EQ(view.progress, (QStringList{"Installing Program Files", "Installing Speech Support",
                                        "Registering Tile Types", "Installation finished"}));
  ASSERT_EQ(view.messages.size(), 2);
  EXPECT_THAT(view.messages[0].toStdString(), testing::HasSubstr(log.path().toStdString()));
  EXPECT_THAT(view.messages[1].toStdString(), testing::StartsWith("TAVU Viewer Installation has finished."));
  EXPECT_TRUE(view.startEnabled);
  EXPECT_EQ(
      view.pages,
      QList<QUrl>{QUrl::fromLocalFile(root.filePath("data/Norvane/TavuViewer_1.0/doc/InitialSetup/en_us/index.html"))});
  EXPECT_EQ(view.finishedWith, 0);
}

TEST_F(InstallationTest, BothSpeechHelpersRunWhenTheFirstFails) {
  writeScript(medium.filePath("extra/SpeechLibrarySetup"), "exit 1");
  writeScript(medium.filePath("extra/SpeechDataSetup"), "touch '" + medium.filePath("data helper ran") + "'");
  install({"HOME=/home/ann"});
  EXPECT_TRUE(QFileInfo::exists(medium.filePath("data helper ran")));
  ASSERT_EQ(view.messages.size(), 2);
  EXPECT_EQ(view.messages[0], "failed to install speech support");
  EXPECT_EQ(view.finishedWith, 0);
}

}  // namespace
}  // namespace tavu::setup
