#include <gtest/gtest.h>

#include "setup/InstallFolders.h"

namespace tavu::setup {
namespace {

QProcessEnvironment environmentOf(const QStringList& entries) {
  QProcessEnvironment environment;
  for (const QString& entry : entries) environment.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
  return environment;
}

struct FoldersCase {
  const char* name;
  QStringList environment;
  bool asRoot;
  QString viewerDir, applicationsDir, menusDir, mimeConfigDir, root;
};

class InstallFoldersTest : public testing::TestWithParam<FoldersCase> {};

TEST_P(InstallFoldersTest, FormsTheFoldersOfTheSystemOrOfTheUser) {
  const FoldersCase& expected = GetParam();
  const InstallFolders folders =
      InstallFolders::form(environmentOf(expected.environment), expected.asRoot, "/media/tavu/");
  EXPECT_EQ(folders.workingDir, "/media/tavu");
  EXPECT_EQ(folders.viewerDir, expected.viewerDir);
  EXPECT_EQ(folders.applicationsDir, expected.applicationsDir);
  EXPECT_EQ(folders.menusDir, expected.menusDir);
  EXPECT_EQ(folders.mimeConfigDir, expected.mimeConfigDir);
  EXPECT_EQ(folders.root, expected.root);
  EXPECT_EQ(folders.licenseFile(), "/media/tavu/program/doc/TavuViewerLicense/en_us/license.txt");
}

INSTANTIATE_TEST_SUITE_P(Folders, InstallFoldersTest,
                         testing::Values(FoldersCase{"Root",
                                                     {"HOME=/root"},
                                                     true,
                                                     "/opt/Norvane/TavuViewer_1.0",
                                                     "/usr/local/share/applications",
                                                     "/etc/xdg/menus/applications-merged",
                                                     "/etc/xdg",
                                                     ""},
                                         FoldersCase{"RootBelowTheTestSeam",
                                                     {"TAVU_SETUP_ROOT=/tmp/r/"},
                                                     true,
                                                     "/opt/Norvane/TavuViewer_1.0",
                                                     "/usr/local/share/applications",
                                                     "/etc/xdg/menus/applications-merged",
                                                     "/etc/xdg",
                                                     "/tmp/r"},
                                         FoldersCase{"UserWithHomeOnly",
                                                     {"HOME=/home/ann"},
                                                     false,
                                                     "/home/ann/.local/share/Norvane/TavuViewer_1.0",
                                                     "/home/ann/.local/share/applications",
                                                     "/home/ann/.config/menus/applications-merged",
                                                     "/home/ann/.config",
                                                     ""},
                                         FoldersCase{"UserWithXdgFolders",
                                                     {"HOME=/home/ann", "XDG_DATA_HOME=/d", "XDG_CONFIG_HOME=/c"},
                                                     false,
                                                     "/d/Norvane/TavuViewer_1.0",
                                                     "/d/applications",
                                                     "/c/menus/applications-merged",
                                                     "/c",
                                                     ""},
                                         FoldersCase{"RelativeXdgFoldersAreIgnored",
                                                     {"HOME=/home/ann", "XDG_DATA_HOME=d", "XDG_CONFIG_HOME=c"},
                                                     false,
                                                     "/home/ann/.local/share/Norvane/TavuViewer_1.0",
                                                     "/home/ann/.local/share/applications",
                                                     "/home/ann/.config/menus/applications-merged",
                                                     "/home/ann/.config",
                                                     ""},
                                         FoldersCase{"UserWithoutHome", {}, false, "", "", "", "", ""},
                                         FoldersCase{"UserWithoutHomeButAConfigFolder",
                                                     {"XDG_CONFIG_HOME=/c"},
                                                     false,
                                                     "",
                                                     "",
                                                     "/c/menus/applications-merged",
                                                     "/c",
                                                     ""}),
                         [](const testing::TestParamInfo<FoldersCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavu::setup
