// The file question in each mode: where the dialog starts, which filter it
// applies, what it answers; and the extension filter.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

#include "dialogs/Dlg_File.h"
#include "dialogs/Dlg_FileSpeaking.h"
#include "dialogs/MyFilter.h"
#include "speechui/SList.h"
#include "speechui/STextField.h"
#include "tests/speechui/SpeakingFixture.h"
#include "tests/support/TestFiles.h"

namespace tavu::test {
namespace {

class FileQuestion : public SpeakingFixture {
 protected:
  FileQuestion() {
    writeFile(folder.filePath("sub/drawing.svg"), "x");
    writeFile(folder.filePath("notes.txt"), "x");
  }
  ~FileQuestion() override { Dlg_File::setUIMode(mode); }

  // Runs the steps on the file dialog that the question opens.
  static void onFileDialog(const std::function<void(QFileDialog&)>& steps) {
    QTimer::singleShot(0, [steps] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      steps(*dialog);
      if (dialog->isVisible()) dialog->reject();
    });
  }

  const int mode = Dlg_File::getUIMode();
};

TEST_F(FileQuestion, TheChoicesOfTheSettingGiveTheirModes) {
  EXPECT_EQ(Dlg_File::modeOfChoice(0), Dlg_File::MODE_WINDOWS);
  EXPECT_EQ(Dlg_File::modeOfChoice(1), Dlg_File::MODE_CHOOSER);
  EXPECT_EQ(Dlg_File::modeOfChoice(2), Dlg_File::MODE_OWN);
}

TEST_F(FileQuestion, TheDesktopDialogStartsInAFolderOrBesideAFileWithItsName) {
  Dlg_File::setUIMode(Dlg_File::MODE_WINDOWS);
  Dlg_File inFolder(folder.filePath("sub"), nullptr);
  inFolder.setFilters({".svg"});
  onFileDialog([&](QFileDialog& dialog) {
    EXPECT_EQ(dialog.directory().path(), folder.filePath("sub"));
    EXPECT_EQ(dialog.findChild<QLineEdit*>("fileNameEdit")->text(), "");
    EXPECT_EQ(dialog.proxyModel(), nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Open File");
  });
  EXPECT_FALSE(inFolder.showOpenDialog(nullptr));
  EXPECT_EQ(inFolder.getFile(), "");

  Dlg_File besideFile(folder.filePath("sub/drawing.svg"), nullptr);
  onFileDialog([&](QFileDialog& dialog) {
    EXPECT_EQ(dialog.directory().path(), folder.filePath("sub"));
    EXPECT_EQ(dialog.findChild<QLineEdit*>("fileNameEdit")->text(), "drawing.svg");
    QMetaObject::invokeMethod(&dialog, "accept");
  });
  EXPECT_TRUE(besideFile.showOpenDialog(nullptr, "Choose"));
  EXPECT_EQ(besideFile.getDirectory(), folder.filePath("sub") + "/");
  EXPECT_EQ(besideFile.getFile(), "drawing.svg");
}

TEST_F(FileQuestion, QtsChooserStartsInTheNearestFolderAndFiltersByExtension) {
  Dlg_File::setUIMode(Dlg_File::MODE_CHOOSER);
  Dlg_File question(folder.filePath("sub/missing/deeper.svg"), nullptr);
  question.setFilters({".svg"});
  onFileDialog([&](QFileDialog& dialog) {
    EXPECT_EQ(dialog.directory().path(), folder.filePath("sub"));
    EXPECT_NE(dialog.proxyModel(), nullptr);
    EXPECT_EQ(dialog.nameFilters(), QStringList{"*.svg"});
    dialog.selectFile(folder.filePath("sub/new.svg"));
    QMetaObject::invokeMethod(&dialog, "accept");
  });
  EXPECT_TRUE(question.showSaveDialog(nullptr));
  EXPECT_EQ(question.getDirectory(), folder.filePath("sub"));
  EXPECT_EQ(question.getFile(), "new.svg");
}

TEST_F(FileQuestion, TheOwnChooserShowsItsOwnTitleAndIsMadeWhenTheModeChangesLater) {
  Dlg_File::setUIMode(Dlg_File::MODE_WINDOWS);
  Dlg_File question(folder.path(), nullptr);
  Dlg_File::setUIMode(Dlg_File::MODE_OWN);
  question.setFilters({".svg"});
  QTimer::singleShot(0, [] {
    auto* chooser = dynamic_cast<Dlg_FileSpeaking*>(QApplication::activeModalWidget());
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->windowTitle(), "Open File");
    EXPECT_FALSE(chooser->getList().findItems("sub/", Qt::MatchExactly).isEmpty());
    EXPECT_TRUE(chooser->getList().findItems("notes.txt", Qt::MatchExactly).isEmpty());
    chooser->getFileField().setText("sub/drawing.svg");
    chooser->execSelection();
  });
  EXPECT_TRUE(question.showOpenDialog(nullptr, "Not this title"));
  EXPECT_EQ(question.getDirectory(), folder.path());
  EXPECT_EQ(question.getFile(), "sub/drawing.svg");
}

TEST_F(FileQuestion, AnUnknownModeShowsNothing) {
  Dlg_File::setUIMode(7);
  Dlg_File question(folder.path(), nullptr);
  question.setFilters({".svg"});
  EXPECT_FALSE(question.showOpenDialog(nullptr));
  EXPECT_FALSE(question.showSaveDialog(nullptr));
  EXPECT_EQ(question.getDirectory(), "");
  EXPECT_EQ(question.getFile(), "");
}

// A name and whether the filter of ".tavu" passes it.
struct FilterCase {
  const char* name;
  bool folder;
  bool passes;
};

TEST_F(FileQuestion, TheFilterPassesFoldersAndNamesEndingInAnExtensionWhateverTheirCase) {
  const Dlg_File::MyFilter filter({".tavu"});
  for (const FilterCase& c : {FilterCase{"lib.tavu", false, true}, FilterCase{"LIB.TAVU", false, true},
                              FilterCase{"lib.tavu.bak", false, false}, FilterCase{"lib.svg", false, false},
                              FilterCase{"archive.bak", true, true}}) {
    const QString path = folder.filePath(c.name);
    if (c.folder)
      QDir().mkpath(path);
    else
      writeFile(path, "x");
    EXPECT_EQ(filter.accept(QFileInfo(path)), c.passes) << c.name;
  }
  EXPECT_TRUE(Dlg_File::MyFilter({}).accept(QFileInfo(folder.filePath("notes.txt"))));
  EXPECT_EQ(Dlg_File::MyFilter({".svg", ".svgz"}).getDescription(), " *.svg *.svgz");
  EXPECT_THAT(printed(), testing::HasSubstr("MyFilter: \nfilter: .svg\nfilter: .svgz\n"));
}

}  // namespace
}  // namespace tavu::test
