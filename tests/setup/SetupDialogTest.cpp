// The main dialog before an installation: its texts, the acceptance box
// that enables "Start Installation", the About entry and Exit.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <memory>

#include "setup/SetupDialog.h"
#include "tests/support/TestFiles.h"

namespace tavu::setup {
namespace {

template <typename Widget>
Widget* childWithText(QWidget& parent, const QString& text) {
  for (Widget* widget : parent.findChildren<Widget*>())
    if (widget->text() == text) return widget;
  return nullptr;
}

class SetupDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    test::writeFile(medium.filePath("program/doc/TavuViewerLicense/en_us/license.txt"), "The terms.\n");
    folders.workingDir = medium.path();
    dialog = std::make_unique<SetupDialog>(folders, log);
    ASSERT_TRUE(dialog->loadLicense());
  }

  QTemporaryDir medium;
  InstallFolders folders;
  SetupLog log{medium.filePath("log")};
  std::unique_ptr<SetupDialog> dialog;
};

TEST_F(SetupDialogTest, StartsInstallationOnlyWhileTheTermsAreAccepted) {
  QPushButton* start = childWithText<QPushButton>(*dialog, "Start Installation");
  QCheckBox* accept = childWithText<QCheckBox>(*dialog, "I accept license terms");
  ASSERT_TRUE(start && accept);
  EXPECT_FALSE(start->isEnabled());
  EXPECT_TRUE(start->isDefault());
  accept->setChecked(true);
  EXPECT_TRUE(start->isEnabled());
  accept->setChecked(false);
  EXPECT_FALSE(start->isEnabled());
}

TEST_F(SetupDialogTest, ShowsTheWelcomeAndTheTerms) {
  EXPECT_EQ(dialog->windowTitle(), "TAVU installation");
  QStringList texts;
  for (const QTextEdit* text : dialog->findChildren<QTextEdit*>()) texts.append(text->toPlainText());
  EXPECT_TRUE(texts.contains(
      "Welcome to Norvane(R) TAVU(TM) Viewer installation. \n---\n"
      " To install TAVU(TM) Viewer, read the License, accept it \n and press \"Start Installation\" button"));
  const auto* terms = dialog->findChild<QPlainTextEdit*>();
  ASSERT_TRUE(terms);
  EXPECT_EQ(terms->toPlainText(), "The terms.\n");
}

TEST_F(SetupDialogTest, OffersTheAboutBoxAndExitsWithStatus255) {
  ASSERT_EQ(dialog->actions().size(), 1);
  EXPECT_EQ(dialog->actions().front()->text(), "&About svg_setup...");
  EXPECT_EQ(dialog->contextMenuPolicy(), Qt::ActionsContextMenu);
  childWithText<QPushButton>(*dialog, "Exit")->click();
  EXPECT_EQ(dialog->result(), 255);
}

}  // namespace
}  // namespace tavu::setup
