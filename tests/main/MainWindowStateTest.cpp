// The frame's states through the Window menu, its bounds in the settings,
// the Window menu by the settings, and the exit that runs once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QTest>

#include "main/AFrame.h"
#include "params/Preferences.h"
#include "tests/main/MainFixture.h"
#include "tests/support/TestFiles.h"

namespace tavu::test {
namespace {

// Takes the frame through maximize, minimize, restore and exit by its menu items and compares the
// window's flags, state and geometry with the Frame preferences. The stored bounds are those of
// the normal frame: its moves and resizes write them, and maximizing leaves them for Restore to
// use. FrameMaximized outlives a minimize, so the frame knows what to come back to. Preferences
// must be set before start(), because the frame opens by them.
class WindowState : public MainFixture {
 protected:
  // Does not call start() itself, so that a test can still change a preference, such as
  // FrameMaximized, before the frame opens.
  void SetUp() override {
    Preferences::AccessibilityMode.setValue(false);
    Preferences::FrameMaximized.setValue(false);
    Preferences::FrameScreenX.setValue(int64_t{40});
    Preferences::FrameScreenY.setValue(int64_t{30});
    Preferences::FrameWidth.setValue(int64_t{600});
    Preferences::FrameHeight.setValue(int64_t{400});
  }
  void trigger(const char* item) { main->getMenuItem(item)->trigger(); }
  Main::AFrame& frame() const { return *main->_getFrame(); }
  bool frameless() const { return frame().windowFlags().testFlag(Qt::FramelessWindowHint); }
  // Read from the preferences and not from the window, so the two can be compared while they
  // differ, as in a maximized frame.
  static QRect storedBounds() {
    return {int(Preferences::FrameScreenX.getIntValue()), int(Preferences::FrameScreenY.getIntValue()),
            int(Preferences::FrameWidth.getIntValue()), int(Preferences::FrameHeight.getIntValue())};
  }
};

TEST_F(WindowState, MaximizeIsFullScreenWithoutBorderAndRestoreBringsBackTheStoredBounds) {
  start();
  // Kept to show that maximizing changes this same frame and does not replace it, which would
  // leave pointers to the old one dangling.
  Main::AFrame* const shownFrame = &frame();
  EXPECT_EQ(frame().geometry(), QRect(40, 30, 600, 400));
  EXPECT_FALSE(frameless());
  EXPECT_TRUE(main->getMenuItem("Restore")->isChecked());

  trigger("Maximize");
  EXPECT_EQ(&frame(), shownFrame);
  EXPECT_TRUE(frameless());
  // Qt hides a widget when its window flags change, so the frame has to be shown again after the
  // border is taken off or put back.
  EXPECT_TRUE(frame().isVisible());
  EXPECT_TRUE(frame().windowState() & Qt::WindowMaximized);
  EXPECT_EQ(frame().geometry().size(), frame().screen()->geometry().size());
  EXPECT_TRUE(Preferences::FrameMaximized.getBoolValue());
  EXPECT_TRUE(main->getMenuItem("Maximize")->isChecked());
  // Lets pending move and resize events arrive first; a full-screen size written by one of them
  // would otherwise be missed by the next check.
  QApplication::processEvents();
  EXPECT_EQ(storedBounds(), QRect(40, 30, 600, 400));

  trigger("Restore");
  EXPECT_FALSE(frameless());
  EXPECT_TRUE(frame().isVisible());
  EXPECT_EQ(frame().geometry(), QRect(40, 30, 600, 400));
  EXPECT_FALSE(Preferences::FrameMaximized.getBoolValue());
  EXPECT_TRUE(main->getMenuItem("Restore")->isChecked());
}

TEST_F(WindowState, TheNormalFramesMovesAndResizesAreKept) {
  start();
  frame().setGeometry(100, 120, 500, 350);
  QApplication::processEvents();
  EXPECT_EQ(storedBounds(), QRect(100, 120, 500, 350));
}

TEST_F(WindowState, AMaximizedFrameComesBackMaximizedFromMinimizedButRestoreMakesItNormal) {
  Preferences::FrameMaximized.setValue(true);
  start();
  EXPECT_TRUE(frameless());
  trigger("Minimize");
  EXPECT_TRUE(frame().windowState() & Qt::WindowMinimized);
  // Brought back as from the task bar.
  frame().setWindowState(Qt::WindowNoState);
  // The plain state asked for becomes maximized, because FrameMaximized was still true while the
  // frame was minimized.
  EXPECT_TRUE(frame().windowState() & Qt::WindowMaximized);
  EXPECT_TRUE(frameless());
  EXPECT_TRUE(Preferences::FrameMaximized.getBoolValue());

  trigger("Minimize");
  // Restore chosen on the minimized frame goes straight to normal and clears FrameMaximized,
  // unlike the return from the task bar above.
  trigger("Restore");
  EXPECT_EQ(frame().windowState(), Qt::WindowNoState);
  EXPECT_FALSE(frameless());
  EXPECT_FALSE(Preferences::FrameMaximized.getBoolValue());
}

TEST_F(WindowState, RestoreIsDisabledInAccessibilityMode) {
  for (const bool accessibility : {true, false}) {
    Preferences::AccessibilityMode.setValue(accessibility);
    start();
    EXPECT_EQ(main->getMenuItem("Restore")->isEnabled(), !accessibility);
    EXPECT_TRUE(main->getMenuItem("Minimize")->isEnabled());
    EXPECT_TRUE(main->getMenuItem("Maximize")->isEnabled());
    // Ends this program before the next pass, so that the next start() builds the menu by the
    // changed setting.
    main.reset();
  }
}

TEST_F(WindowState, TheExitRunsOnceAndTheFrameTakesNoInputMeanwhile) {
  const QString speechLog = qEnvironmentVariable("XDG_STATE_HOME") + "/tavu/NorvaneTAVUSpeech.log";
  // The log may already hold text of earlier runs; only what is appended after this length is
  // searched at the end.
  const qsizetype logged = readAll(speechLog).size();
  start();
  // Activated, the frame would start the hooks two seconds later, while
  // the exit is still going on.
  frame().activateWindow();
  // An assertion, since in a frame that never became active the missing hook start would prove
  // nothing.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
  trigger("Exit");
  EXPECT_TRUE(main->isClosing());
  EXPECT_FALSE(frame().isEnabled());
  // Both a second Exit and a close of the frame come while the first exit is going on; neither may
  // start another, which a second "Good bye!" would show.
  trigger("Exit");
  frame().close();
  // The exit finishes in the event loop, so the farewell and the log are checked only after exec()
  // returns.
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_EQ(spoken().count("Good bye!"), 1);
  EXPECT_FALSE(readAll(speechLog).mid(logged).contains("nStartMSAA"));
}

}  // namespace
}  // namespace tavu::test
