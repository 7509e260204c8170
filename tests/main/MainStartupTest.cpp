// Start-up in this process: the frame's bounds, the default calibration,
// the first document, the barcode library, the settings file; and the
// exit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QThread>
#include <thread>

#include "barcode/BarcodeManager.h"
#include "barcode/BarcodePaths.h"
#include "canvas/KestoCanvas.h"
#include "document/KestoDocument.h"
#include "main/AFrame.h"
#include "params/Preferences.h"
#include "speech/Engine.h"
#include "speech/Speech.h"
#include "tests/main/MainFixture.h"
#include "tests/support/TestFiles.h"

namespace tavu::test {
namespace {

// The stored bounds of a frame and the rectangle expected from them on a screen of 1024 by 768.
struct FrameCase {
  int x, y, width, height;
  QRect expected;
};

// The snapshot is a member, so it is made before each case changes the shared preferences and
// destroyed after it.
class ApplicationRectangle : public testing::TestWithParam<FrameCase> {
  SettingsSnapshot settings;
};

TEST_P(ApplicationRectangle, KeepsTheStoredBoundsOnTheScreen) {
  const FrameCase& c = GetParam();
  Preferences::FrameScreenX.setValue(int64_t{c.x});
  Preferences::FrameScreenY.setValue(int64_t{c.y});
  Preferences::FrameWidth.setValue(int64_t{c.width});
  Preferences::FrameHeight.setValue(int64_t{c.height});
  // The screen size is passed in and no frame is needed, so the result does not depend on the
  // screen the test runs on.
  EXPECT_EQ(Main::getApplicationRectangle(QSize(1024, 768)), c.expected);
}

// A frame that reaches too far is moved back by its own size: x = 1024 - 800 = 224 and y = 768 -
// 600 = 168. The one that is too high is cut to 738, which leaves 30 for the task bar, and y = 768
// - 738 = 30. In the last case adding 800 to the largest int would overflow, so the sum must not
// be formed in that type.
INSTANTIATE_TEST_SUITE_P(
    Main, ApplicationRectangle,
    testing::Values(
        // Fits: as stored.
        FrameCase{10, 20, 800, 600, QRect(10, 20, 800, 600)},
        // Too wide: the screen's width at x = 0.
        FrameCase{50, 0, 5000, 600, QRect(0, 0, 1024, 600)},
        // Too high: the screen's height less the task bar, moved up to fit.
        FrameCase{0, 100, 800, 5000, QRect(0, 30, 800, 738)},
        // Reaching past the right and bottom edges: moved back.
        FrameCase{500, 400, 800, 600, QRect(224, 168, 800, 600)},
        // Negative positions stay.
        FrameCase{-20, -10, 800, 600, QRect(-20, -10, 800, 600)},
        // Positions at the end of the integers do not wrap round.
        FrameCase{2147483647, 2147483647, 800, 600, QRect(224, 168, 800, 600)}));

TEST(CalibrationRect, ADefaultIsWorkedOutFromTheSquarePageWhenNoneIsStored) {
  SettingsSnapshot settings;
  // A screen width of zero means that no calibration is stored.
  Preferences::CalibrationScreenWidth.setValue(0.0);
  Preferences::PrintPageWidth.setValue(8.5);
  Preferences::PrintPageHeight.setValue(30.0);  // not used
  Preferences::CalibrationPrintX.setValue(2.0);
  Preferences::CalibrationPrintY.setValue(1.0);
  Preferences::CalibrationPrintWidth.setValue(4.0);
  Preferences::CalibrationPrintHeight.setValue(5.0);
  Main::initCalibrationRect(QSize(1000, 800));
  // 8.5 x 8.5 inches fit into (20, 20, 960, 730) at 730 / 8.5 pixels to the inch.
  const double scale = 730 / 8.5;
  // The results are fractions of the screen. The height limits the scale, as 730 is less than 960:
  // 730 / 8.5 is about 85.88 pixels, so x is (20 + 171.76) / 1000, about 0.192, and y is (20 +
  // 85.88) / 800, about 0.132.
  EXPECT_NEAR(Preferences::CalibrationScreenX.getFloatValue(), (20 + 2 * scale) / 1000, 1e-6);
  EXPECT_NEAR(Preferences::CalibrationScreenY.getFloatValue(), (20 + 1 * scale) / 800, 1e-6);
  EXPECT_NEAR(Preferences::CalibrationScreenWidth.getFloatValue(), 4 * scale / 1000, 1e-6);
  EXPECT_NEAR(Preferences::CalibrationScreenHeight.getFloatValue(), 5 * scale / 800, 1e-6);

  // A stored calibration stays.
  Preferences::CalibrationScreenX.setValue(0.25);
  // The width is no longer zero after the first call, so this one must leave the values alone,
  // although the screen has another size.
  Main::initCalibrationRect(QSize(640, 480));
  EXPECT_DOUBLE_EQ(Preferences::CalibrationScreenX.getFloatValue(), 0.25);
}

using StartUp = MainFixture;

TEST_F(StartUp, WithoutArgumentsShowsAnEmptyDocumentNamedNewFile) {
  // The page is given in inches and the drawing gets 72 units to the inch: 8.5 x 72 = 612 and 11 x
  // 72 = 792.
  Preferences::NewDocumentWidth.setValue(8.5);
  Preferences::NewDocumentHeight.setValue(11.0);
  start();
  const DomElement root = main->getDocument().getRoot();
  EXPECT_EQ(root.attribute("width"), "612.0");
  EXPECT_EQ(root.attribute("height"), "792.0");
  EXPECT_EQ(root.attribute("viewBox"), "0 0 612.0 792.0");
  EXPECT_EQ(main->getDocument().getFilePath(), Main::NEW_FILE);
  EXPECT_EQ(title(), "TAVU Viewer [new_file] no title");
  EXPECT_EQ(statusBar(), "Document loaded. No title.");
  EXPECT_EQ(Main::getApplication(), main.get());
  EXPECT_EQ(Main::getMainFrame(), main->_getFrame());
  EXPECT_FALSE(main->_getFrame()->windowIcon().isNull());
}

TEST_F(StartUp, TheDebugWindowFollowsTheSettingAndItsCloseBoxTurnsItOff) {
  Preferences::ShowDebugWindow.setValue(true);
  start();
  QWidget* debugWindow = nullptr;
  // Looks for the window by its title among all top-level windows; the pointer stays null if the
  // setting had no effect.
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->windowTitle() == "TAVU Debug Output") debugWindow = window;
  ASSERT_NE(debugWindow, nullptr);
  EXPECT_TRUE(debugWindow->isVisible());
  debugWindow->close();
  EXPECT_FALSE(Preferences::ShowDebugWindow.getBoolValue());
  // Closing the debug window turns off its setting but does not end the program.
  EXPECT_TRUE(main->_getFrame()->isVisible());
}

TEST_F(StartUp, OpensOnlyTheFirstArgument) {
  Preferences::RecentFiles.setValue(QStringList());
  start({sample("flower.svg"), sample("map.svg")});
  EXPECT_EQ(title(), "TAVU Viewer [" + canonicalPath(sample("flower.svg")) + "] Parts of a flower");
  EXPECT_EQ(statusBar(), "Document loaded. Title: Parts of a flower");
  // The second argument is not opened, and it does not get into the recent list either.
  EXPECT_EQ(Preferences::RecentFiles.getValues(), QStringList{canonicalPath(sample("flower.svg"))});
}

TEST_F(StartUp, OpensTheDefaultBarcodeLibraryOfTheUserFolderWhenNoneWasOpened) {
  Preferences::RecentBarcodeFiles.setValue(QStringList());
  start();
  // The list keeps the library's name relative to the user folder, while the manager has the whole
  // path.
  EXPECT_EQ(Preferences::RecentBarcodeFiles.getValues(), QStringList{"default.tavu"});
  EXPECT_EQ(main->getBarcodeManager().getFilePath(), userFolder() + "/default.tavu");
}

TEST_F(StartUp, ReadsTheSettingsFileAndAppliesTheStatusBarFontAndScreenMode) {
  // Written before start, which reads it. The values are chosen to be recognised afterwards in the
  // preferences, the status bar, the canvas and the frame.
  writeFile(userFolder() + "/TAVU_settings.txt",
            "PointerSize = 33\nStatusBarFontSize = 21\nScreenPortMode = \"Fit to Window\"\nFrameMaximized = off\n");
  start();
  EXPECT_EQ(Preferences::PointerSize.getIntValue(), 33);
  EXPECT_EQ(main->getStatusBar().font().pointSize(), 21);
  EXPECT_EQ(main->getCanvas().getScreenPortMode(), KestoCanvas::SCREENPORT_WINDOW);
  EXPECT_FALSE(main->_getFrame()->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_FALSE(main->_getFrame()->isMaximized());
}

TEST_F(StartUp, AMaximizedFrameHasNeitherTitleBarNorBorder) {
  Preferences::FrameMaximized.setValue(true);
  start();
  EXPECT_TRUE(main->_getFrame()->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(main->_getFrame()->windowState() & Qt::WindowMaximized);
  EXPECT_TRUE(main->_getFrame()->isVisible());
}

TEST_F(StartUp, StatusMessagesOfOtherThreadsReachTheStatusBarOnTheGuiThreadInOrder) {
  start();
  QThread* shownOn = nullptr;
  // Connected without a receiver object, the lambda runs on the thread that changes the text, so
  // it records which thread that is.
  QObject::connect(&main->getStatusBar(), &QLineEdit::textChanged, [&] { shownOn = QThread::currentThread(); });
  std::thread worker([this] {
    main->sayAndDisplay("printing page 1");
    // Goes through Speech and not through main, to show that both ways keep one common order.
    Speech::sayAndDisplay("printing page 2");
    main->sayAndDisplay("printing done");
  });
  worker.join();
  // The worker has finished, but this thread has not run its event loop since, so the old text
  // must still be there. The messages are queued and not written from the worker.
  EXPECT_EQ(statusBar(), "Document loaded. No title.");
  ASSERT_TRUE(QTest::qWaitFor([&] { return statusBar() == "printing done"; }, 5000)) << statusBar().toStdString();
  EXPECT_EQ(shownOn, QThread::currentThread());
  // Compares from the first of the three messages onwards, so lines spoken earlier do not matter.
  EXPECT_EQ(spoken().mid(spoken().indexOf("printing page 1")),
            (QStringList{"printing page 1", "printing page 2", "printing done"}));
}

TEST_F(StartUp, ClosingTheFrameWritesTheSettingsSaysGoodbyeAndEndsTheEventLoopWithZero) {
  start();
  // Holding the engine keeps the object alive beyond the exit, so its handle can still be read at
  // the end.
  const std::shared_ptr<Engine> engine = Engine::getEngine();
  ASSERT_NE(engine->handle(), 0);
  Preferences::PointerSize.setValue(int64_t{17});
  QElapsedTimer clock;
  clock.start();
  main->_getFrame()->close();
  EXPECT_FALSE(main->_getFrame()->isVisible());
  // Read before the event loop runs, so the settings must have been written while the frame was
  // closing.
  const QByteArray settingsFile = readAll(userFolder() + "/TAVU_settings.txt");
  EXPECT_THAT(settingsFile.toStdString(), testing::HasSubstr("PointerSize = 17"));
  EXPECT_EQ(statusBar(), "Good bye!");
  EXPECT_EQ(spoken().last(), "Good bye!");
  // In Qt a quit before exec has no effect, so the end of the program has to come while this loop
  // is running.
  EXPECT_EQ(QApplication::exec(), 0);
  // From the closing to the end of the loop at least two seconds pass, with the farewell already
  // spoken and shown.
  EXPECT_GE(clock.elapsed(), 2000);
  // A handle of zero shows that the speech engine was closed on the way out.
  EXPECT_EQ(engine->handle(), 0);
}

}  // namespace
}  // namespace tavu::test
