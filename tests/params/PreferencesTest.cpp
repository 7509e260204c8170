#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>
#include <algorithm>

#include "params/Preferences.h"
#include "params/SettingsFile.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/SettingsSnapshot.h"
#include "tests/support/TestFiles.h"
#include "util/L.h"

namespace tavu {
namespace {

QString goldenPath() { return test::sourceFolder() + "/tests/params/golden/TAVU_settings_defaults.txt"; }

// The screen port of a first start on a 1024 x 768 screen.
void setScreenPortOf1024By768() {
  Preferences::ScreenPortX.setValue(int64_t{70});
  Preferences::ScreenPortY.setValue(int64_t{70});
  Preferences::ScreenPortWidth.setValue(int64_t{1024 - 140});
  Preferences::ScreenPortHeight.setValue(int64_t{768 - 140});
}

class PreferencesTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder.isValid()); }
  QString settingsPath() const { return folder.filePath("TAVU/TAVU_settings.txt"); }
  test::SettingsSnapshot settingsAsBefore;
  QTemporaryDir folder;
};

TEST_F(PreferencesTest, FirstRunWritesTheDefaultsByteForByte) {
  setScreenPortOf1024By768();
  SettingsFile::savePreferences(settingsPath(), Preferences::settings);
  const QByteArray written = test::readAll(settingsPath());
  EXPECT_EQ(written, test::readAll(goldenPath())) << written.toStdString();
  EXPECT_EQ(written.count("\r\n"), 63);
}

TEST_F(PreferencesTest, DefaultsReadBackUnchanged) {
  test::CapturedOutput output;
  SettingsFile::readPreferences(goldenPath(), Preferences::settings);
  EXPECT_EQ(output.text(), "");
  SettingsFile::savePreferences(settingsPath(), Preferences::settings);
  EXPECT_EQ(test::readAll(settingsPath()), test::readAll(goldenPath()));
  EXPECT_EQ(Preferences::ZoomStep.getFloatValue(), 1.2000000476837158);
  EXPECT_EQ(Preferences::PanStep.getFloatValue(), 0.20000000298023224);
  EXPECT_EQ(Preferences::BarcodeHeight.getFloatValue(), static_cast<double>(0.35f)) << "read back in single precision";
}

TEST_F(PreferencesTest, SettingsThatAreNotStoredIgnoreTheirKeysInTheFile) {
  test::writeFile(settingsPath(),
                  "StatusBarFontName = \"Arial\"\r\nOnlineHelpURL = \"x\"\r\nRoundingPrecision = 5\r\n");
  SettingsFile::readPreferences(settingsPath(), Preferences::settings);
  EXPECT_EQ(Preferences::StatusbarFontName.getStringValue(), "Tahoma");
  EXPECT_EQ(Preferences::RoundingPrecision.getFloatValue(), 0.10000000149011612);
  EXPECT_FALSE(Preferences::OnlineHelpURL.getStringValue().isEmpty());
  for (const Parameter* p : std::initializer_list<const Parameter*>{
           &Preferences::StatusbarFontName, &Preferences::OnlineHelpURL, &Preferences::RoundingPrecision})
    EXPECT_EQ(std::count(Preferences::settings.begin(), Preferences::settings.end(), p), 0);
}

TEST_F(PreferencesTest, DialogShowsElevenStoredSettingsInItsOrder) {
  QStringList labels;
  for (Parameter* p : Preferences::preferecesSettings) {
    EXPECT_EQ(std::count(Preferences::settings.begin(), Preferences::settings.end(), p), 1);
    labels.append(p->getDescription());
  }
  EXPECT_EQ(labels, (QStringList{"User Interface Language", "Pointer Size", "Zoom Step", "Pan Step",
                                 "Print To Log File", "File Dialog Mode", "Screen Mode", "Status Bar Font Size",
                                 "Accessibility Mode", "Speak Print Dialog", "Resolution of Exported Images (dpi)"}));
}

TEST_F(PreferencesTest, FileDialogModeKeepsItsStoredTextAmongThreeItems) {
  EXPECT_EQ(Preferences::FileDialogMode.getItems().size(), 3);
  EXPECT_EQ(Preferences::FileDialogMode.getValue(), "\"Windows\"");
  EXPECT_EQ(Preferences::FileDialogMode.getSelectedIndex(), 0);
}

// Each label the settings ask the catalogue for is in the committed one; a
// setting without label asks for its name and appears in no dialog.
TEST_F(PreferencesTest, CatalogueHoldsEveryLabel) {
  const QString catalogue = test::sourceFolder() + "/data/lib/locale/locale_en_US.txt";
  const L::Section labels = L::getLocaleFromFile(catalogue)->getSection(L::UI_DESCRIPTION);
  std::vector<Parameter*> all = Preferences::settings;
  all.insert(all.end(),
             {&Preferences::StatusbarFontName, &Preferences::OnlineHelpURL, &Preferences::RoundingPrecision});
  int labelled = 0;
  for (Parameter* p : all) {
    const QString label = p->getDescription();
    if (label == p->getName()) continue;
    ++labelled;
    EXPECT_EQ(labels.value(label), label) << label.toStdString();
  }
  EXPECT_EQ(labelled, 44);
}

TEST_F(PreferencesTest, CatalogueKeepsTheFormatTheProgramWrites) {
  const QString catalogue = test::sourceFolder() + "/data/lib/locale/locale_en_US.txt";
  ASSERT_TRUE(L::getLocaleFromFile(catalogue)->writeToFile(folder.filePath("written.txt")));
  EXPECT_EQ(test::readAll(folder.filePath("written.txt")), test::readAll(catalogue));
}

TEST(PreferencesFont, MissingFamilyIsReplacedByAnInstalledSansSerifFont) {
  const QFont& font = Preferences::currentUIFont();
  EXPECT_EQ(font.family(), "Tahoma");
  EXPECT_EQ(font.pointSize(), 11);
  const QFontInfo resolved(font);
  EXPECT_TRUE(QFontDatabase::families().contains(resolved.family())) << resolved.family().toStdString();
  EXPECT_FALSE(resolved.fixedPitch());
  if (!QFontDatabase::families().contains("Tahoma")) {
    EXPECT_EQ(resolved.family(), QFontInfo(Preferences::uiFont("sans-serif", 11)).family());
  }
}

}  // namespace
}  // namespace tavu
