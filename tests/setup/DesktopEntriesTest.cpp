// The menu entries as the desktop reads them: desktop-file-validate passes
// them, and the program path comes back whole from Exec.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "setup/DesktopEntries.h"
#include "tests/setup/DesktopFileValidation.h"
#include "tests/support/TestFiles.h"

namespace tavu::setup {
namespace {

class DesktopEntriesTest : public testing::TestWithParam<QString> {
 protected:
  QTemporaryDir folder;
};

TEST_P(DesktopEntriesTest, BothEntriesAndTheSubmenuValidate) {
  const QString viewerDir = GetParam();
  for (const Shortcut& shortcut : {viewerShortcut(viewerDir), calibrationShortcut(viewerDir)}) {
    const QString path = folder.filePath(shortcut.desktopId);
    test::writeFile(path, desktopEntryText(shortcut).toUtf8());
    EXPECT_EQ(test::desktopFileErrors(path).toStdString(), "") << desktopEntryText(shortcut).toStdString();
  }
  const QString directory = folder.filePath(submenuDirectoryFileName());
  test::writeFile(directory, submenuDirectoryText().toUtf8());
  EXPECT_EQ(test::desktopFileErrors(directory).toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Folders, DesktopEntriesTest,
                         testing::Values("/opt/Norvane/TavuViewer_1.0",
                                         "/home/ann lee/.local/share/Norvane/TavuViewer_1.0",
                                         "/home/a\"b$c`d\\e%f/Norvane/TavuViewer_1.0"));

TEST(DesktopEntries, TheViewerOpensBothSvgTypesFromItsFolder) {
  const QString text = desktopEntryText(viewerShortcut("/home/ann lee/N"));
  EXPECT_THAT(text.toStdString(), testing::HasSubstr("\nName=TAVU Viewer\n"));
  EXPECT_THAT(text.toStdString(), testing::HasSubstr("\nExec=\"/home/ann lee/N/TavuViewer\" %f\n"));
  EXPECT_THAT(text.toStdString(), testing::HasSubstr("\nPath=/home/ann lee/N\n"));
  EXPECT_THAT(text.toStdString(), testing::HasSubstr("\nMimeType=image/svg+xml;image/svg+xml-compressed;\n"));
}

TEST(DesktopEntries, SpecialCharactersOfAPathAreEscapedForExec) {
  EXPECT_THAT(desktopEntryText(calibrationShortcut("/a\"b$c`d\\e%f")).toStdString(),
              testing::HasSubstr("\nExec=\"/a\\\\\"b\\\\$c\\\\`d\\\\\\\\e%%f/microtouch/MtCalibHid\"\n"));
}

TEST(DesktopEntries, TheMergedMenuListsTheEntriesInTheNorvaneSubmenu) {
  EXPECT_EQ(mergedMenuText({"norvane-a.desktop", "norvane-b.desktop"}).toStdString(),
            "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
            "    \"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">\n"
            "<Menu>\n"
            "    <Name>Applications</Name>\n"
            "<Menu>\n"
            "    <Name>norvane-norvane</Name>\n"
            "    <Directory>norvane-norvane.directory</Directory>\n"
            "    <Include>\n"
            "        <Filename>norvane-a.desktop</Filename>\n"
            "        <Filename>norvane-b.desktop</Filename>\n"
            "    </Include>\n"
            "</Menu>\n"
            "</Menu>\n");
}

}  // namespace
}  // namespace tavu::setup
