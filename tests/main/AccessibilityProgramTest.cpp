// The accessibility hooks in the viewer as a user meets them: the print
// dialog spoken only while the setting asks for it, the viewer's own
// speaking dialogs heard once per focus change, Qt's file dialog spoken as
// its name is typed, and Shift+Space kept out of its text fields.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "tests/main/AccessibleTexts.h"
#include "tests/main/ViewerProgramFixture.h"

namespace tavu::test {
namespace {

using testing::ContainsRegex;

constexpr const char* PROPERTIES = "Properties push button ";

class ViewerAccessibility : public ViewerProgram {
 protected:
  void SetUp() override {
    ViewerProgram::SetUp();
    if (IsSkipped()) return;
    QFile::remove(stateFile("NorvaneTAVUSpeech.log"));
  }
  static QString speechLog() { return QString::fromUtf8(readAll(stateFile("NorvaneTAVUSpeech.log"))); }
  // What the hooks handed to the speech server, as the log tells.
  static QStringList spokenByTheHooks() {
    QStringList texts;
    for (const QRegularExpressionMatch& line : QRegularExpression("^SpeakMSAA: (.*)$", QRegularExpression::MultilineOption).globalMatch(speechLog()))
      texts.append(line.captured(1));
    return texts;
  }
  // True once the hooks have spoken a text that matches.
  static bool hooksSpeak(const QString& pattern) {
    return waitUntil([&] { return !spokenByTheHooks().filter(QRegularExpression(pattern)).isEmpty(); });
  }
  // The viewer on the map with the print dialog spoken or not, once its
  // hooks listen.
  xcb_window_t startWithHooks(bool speakPrintDialog, const QByteArray& furtherSettings = {}) {
    writeFile(settingsFile, (speakPrintDialog ? "SpeakPrintDialog = on\r\n" : "SpeakPrintDialog = off\r\n") + furtherSettings);
    const xcb_window_t frame = startOnMap();
    EXPECT_TRUE(waitUntil([] { return speechLog().contains("starting MSAA message loop"); })) << speechLog().toStdString();
    return frame;
  }
  // The texts heard since the first before, once one of them ends so.
  QStringList heardUntilOneEndsWith(qsizetype before, const QString& end) const {
    waitUntil([&] { return std::ranges::any_of(spokenTexts().mid(before), [&](const QString& text) { return text.endsWith(end); }); });
    return spokenTexts().mid(before);
  }
  static bool windowShown(const QString& title) {
    return QProcess::execute("xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$"}) == 0;
  }
  static bool printDialogShown() { return windowShown("Print"); }
  // Ctrl+P, then Tab and Escape in the print dialog; the texts heard until
  // it closed.
  QStringList tabThroughThePrintDialog(xcb_window_t frame) {
    const qsizetype before = spokenTexts().size();
    focus(frame);
    EXPECT_EQ(QProcess::execute("xdotool", {"key", "ctrl+p"}), 0);
    EXPECT_TRUE(waitUntil(printDialogShown));
    EXPECT_EQ(QProcess::execute("xdotool", {"key", "--delay", "200", "Tab", "Escape"}), 0);
    EXPECT_TRUE(waitUntil([] { return !printDialogShown(); }));
    focus(frame);
    return spokenTexts().mid(before);
  }
  // Ctrl+P with the print dialog spoken: its printer choice, then after Tab
  // the button beside it; Escape closes it. The texts heard meanwhile.
  QStringList hearThePrintDialog(xcb_window_t frame) {
    const qsizetype before = spokenTexts().size();
    focus(frame);
    EXPECT_EQ(QProcess::execute("xdotool", {"key", "ctrl+p"}), 0);
    const QStringList opened = heardUntilOneEndsWith(before, " combo box ");
    EXPECT_EQ(QProcess::execute("xdotool", {"key", "Tab"}), 0);
    const QStringList heard = heardUntilOneEndsWith(before, PROPERTIES);
    EXPECT_EQ(QProcess::execute("xdotool", {"key", "Escape"}), 0);
    EXPECT_TRUE(waitUntil([] { return !printDialogShown(); }));
    focus(frame);
    return heard;
  }
};

TEST_F(ViewerAccessibility, CtrlPSpeaksThePrintDialogsFocusedControlsAndTheLogTellsTheHooks) {
  const xcb_window_t frame = startWithHooks(true);
  ASSERT_NE(frame, 0u);
  const QStringList heard = hearThePrintDialog(frame);
  ASSERT_EQ(heard.filter(QRegularExpression(" combo box $")).size(), 1) << heard.join(" | ").toStdString();
  EXPECT_EQ(heard.last(), PROPERTIES) << heard.join(" | ").toStdString();
  exitByKeys(frame);

  const std::string log = speechLog().toStdString();
  EXPECT_THAT(log, ContainsRegex("nStartMSAA\\(\\)\nframe hWnd: [1-9a-f][0-9a-f]*\n"));
  EXPECT_THAT(log, ContainsRegex("msaaThread\\(\\)\nStartMSAA\\([1-9a-f][0-9a-f]*, 0x[0-9a-f]+\\)\nSetHook\\(\\)\n"
                                 "hAccessStartHook: [1-9a-f][0-9a-f]*\nhKeyboardHook: [1-9a-f][0-9a-f]*\n"
                                 "starting MSAA message loop\n"));
  EXPECT_THAT(log, ContainsRegex("SpeakMSAA: [^\n]* combo box \n  count: [0-9]+, buf: [0-9a-f]+\n"));
  EXPECT_THAT(log, ContainsRegex("SpeakMSAA: Properties push button \n  count: 23, buf: [0-9a-f]+\n"));
  EXPECT_THAT(log, ContainsRegex("nStopMSAA\\(\\)\nStopMSAA\\(\\)\n"));
  EXPECT_THAT(log, testing::HasSubstr("stopping MSAA message loop\n"));
}

// Then the check box in the preferences turns it on: the print dialog
// opened next is spoken, and its printer choice is the first text the
// hooks ever spoke, so nothing of the first dialog was.
TEST_F(ViewerAccessibility, NothingOfThePrintDialogIsSpokenWhileItsSettingIsOff) {
  const xcb_window_t frame = startWithHooks(false);
  ASSERT_NE(frame, 0u);
  const QStringList silent = tabThroughThePrintDialog(frame);
  EXPECT_EQ(silent.filter(QRegularExpression(" (combo box|push button) $")), QStringList()) << silent.join(" | ").toStdString();

  pressAndHear({"alt+f", "e"}, {"Combo Box User Interface Language Selected en_US"});
  pressAndHear(QStringList(9, "Tab"), {"CheckBox: Speak Print Dialog, unchecked"});
  pressAndHear({"space", "Return"}, {"Preferences Settings"});
  const QStringList heard = hearThePrintDialog(frame);
  EXPECT_EQ(heard.last(), PROPERTIES) << heard.join(" | ").toStdString();

  const QStringList spoken = spokenByTheHooks();
  EXPECT_EQ(spoken.filter(QRegularExpression(" combo box $")).size(), 1) << spoken.join(" | ").toStdString();
  EXPECT_EQ(spoken.count(PROPERTIES), 1) << spoken.join(" | ").toStdString();
  exitByKeys(frame);
}

// From its opening on. The print dialog opened after Page Setup tells
// when the hooks have handled every event of Page Setup: they spoke none
// of them.
TEST_F(ViewerAccessibility, EachFocusChangeInPageSetupIsSpokenOnceByTheDialogItself) {
  const xcb_window_t frame = startWithHooks(true);
  ASSERT_NE(frame, 0u);
  const QStringList rows = {"Page Width: 8.5",
                            "Page Height: 11.0",
                            "CheckBox: Landscape, checked",
                            "Left Margin: 0.75",
                            "Right Margin: 0.25",
                            "Top Margin: 0.5",
                            "Bottom Margin: 0.25",
                            "CheckBox: Print Frame, checked",
                            "CheckBox: 2 in 1, unchecked",
                            "CheckBox: Printer Text As Pattern, unchecked",
                            "Button: Cancel",
                            "Button: OK"};
  const qsizetype before = spokenTexts().size();
  pressAndHear({"alt+f", "g"}, {rows.front()});
  pressAndHear(QStringList(rows.size() - 1, "Tab"), rows.mid(1));
  pressAndHear({"Escape"}, {});
  hearThePrintDialog(frame);

  const QStringList heard = spokenTexts().mid(before);
  const qsizetype opened = heard.indexOf(rows.front());
  const qsizetype printDialog = heard.indexOf(QRegularExpression(".* combo box $"));
  ASSERT_GE(opened, 0) << heard.join(" | ").toStdString();
  ASSERT_GE(printDialog, opened + rows.size()) << heard.join(" | ").toStdString();
  EXPECT_EQ(heard.mid(opened, printDialog - opened).join(" | ").toStdString(), rows.join(" | ").toStdString());
  const QStringList byTheHooks = spokenByTheHooks();
  ASSERT_FALSE(byTheHooks.isEmpty());
  EXPECT_TRUE(byTheHooks.front().endsWith(" combo box ")) << byTheHooks.join(" | ").toStdString();
  exitByKeys(frame);
}

TEST_F(ViewerAccessibility, TypingInTheQtFileDialogsNameFieldSpeaksItsFocusAndItsValue) {
  const xcb_window_t frame = startWithHooks(false, "FileDialogMode = \"Qt\"\r\n");
  ASSERT_NE(frame, 0u);
  ASSERT_EQ(QProcess::execute("xdotool", {"key", "ctrl+o"}), 0);
  ASSERT_TRUE(waitUntil([] { return windowShown("Open File"); }));
  ASSERT_TRUE(hooksSpeak("^File name: text")) << spokenByTheHooks().join(" | ").toStdString();
  ASSERT_EQ(QProcess::execute("xdotool", {"type", "--delay", "100", "zq"}), 0);
  EXPECT_TRUE(hooksSpeak("^File name: text .*value: zq")) << spokenByTheHooks().join(" | ").toStdString();
  // The first closes the name completer's list.
  ASSERT_EQ(QProcess::execute("xdotool", {"key", "--delay", "100", "Escape", "Escape"}), 0);
  EXPECT_TRUE(waitUntil([] { return !windowShown("Open File"); }));
  exitByKeys(frame);
}

// A plain space after it arrives, so the field shows that the keys were
// handled.
TEST_F(ViewerAccessibility, ShiftSpaceTypedIntoAPageSetupFieldNeverArrives) {
  AccessibleTexts accessibility;
  const xcb_window_t frame = startWithHooks(false);
  ASSERT_NE(frame, 0u);
  pressAndHear({"alt+f", "g"}, {"Page Width: 8.5"});
  ASSERT_EQ(QProcess::execute("xdotool", {"key", "--delay", "100", "7", "shift+space", "5", "space"}), 0);
  EXPECT_TRUE(waitUntil([&] { return accessibility.textFieldsOf(*mainProgram).contains("75 "); }))
      << accessibility.textFieldsOf(*mainProgram).join(" | ").toStdString();
  pressAndHear({"Escape"}, {});
  exitByKeys(frame);
}

}  // namespace
}  // namespace tavu::test
