// The programs of the stage folder as a user runs them: the launcher starts
// the speech server and the viewer on a sample; a real click on a shape is
// spoken and shown; closing the frame ends it all in order. And a viewer
// that lacks one of its libraries.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "barcode/BarcodePaths.h"
#include "native/launcher/MainFrameFinder.h"
#include "tests/main/AccessibleTexts.h"
#include "tests/main/ViewerProgramFixture.h"
#include "tests/main/X11Display.h"
#include "tests/support/SpeechServerProcess.h"
#include "tests/support/TestFiles.h"

namespace tavu::test {
namespace {

using namespace std::chrono_literals;

// The area of the picture with exactly that colour: the inside of a filled
// shape, not its antialiased edge.
QRect areaOfColour(const QImage& image, QRgb colour) {
  QRect area;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xffffff) == (colour & 0xffffff)) area |= QRect(x, y, 1, 1);
  return area;
}

TEST_F(ViewerProgram, ATouchedShapeIsSpokenAndShownAndClosingTheFrameEndsTheProgram) {
  AccessibleTexts accessibility;
  X11Display display;
  ASSERT_TRUE(display.connected());
  const QString map = sourceFolder() + "/data/samples/map.svg";
  startLauncher(map);

  // The frame, by its class, of the viewer that the launcher started.
  ASSERT_TRUE(waitUntil([&] { return (mainProgram = childNamed(launcher.processId(), "TavuViewerMain")).has_value(); }));
  launcher::MainFrameFinder finder;
  ASSERT_TRUE(waitUntil([&] { return finder.hasViewableWindowOf(*mainProgram); }));
  const std::vector<xcb_window_t> windows = finder.viewableWindowsOf(*mainProgram);
  ASSERT_EQ(windows.size(), 1u);
  const xcb_window_t frame = windows.front();
  EXPECT_EQ(display.windowClassOf(frame), "com.norvane.kesto.Main$AFrame");
  ASSERT_TRUE(waitForUtterance(wavFolder.path(), "Document loaded. Title: Town map", 30s));

  // The school, a title-less rectangle in the group titled School, found
  // on the screen by its fill.
  const QRect school = areaOfColour(display.screenshot(), qRgb(0xff, 0xd2, 0x7f));
  ASSERT_GT(school.width(), 100);
  ASSERT_GT(school.height(), 100);
  const QPoint click = school.center();
  ASSERT_EQ(QProcess::execute("xdotool", {"mousemove", QString::number(click.x()), QString::number(click.y()),
                                          "click", "1"}),
            0);
  const std::optional<Utterance> title = waitForUtterance(wavFolder.path(), "School", 30s);
  ASSERT_TRUE(title);
  EXPECT_EQ(readAll(title->wavPath.chopped(4) + ".txt"), "School");
  const std::optional<SoundStatistics> sound = soxStatistics(title->wavPath);
  ASSERT_TRUE(sound);
  EXPECT_GT(sound->lengthSeconds, 0.2);
  EXPECT_GT(sound->rmsAmplitude, 0.01);
  EXPECT_TRUE(waitUntil([&] { return accessibility.textFieldsOf(*mainProgram) == QStringList{"School"}; }))
      << accessibility.textFieldsOf(*mainProgram).join(", ").toStdString();
  const QImage shown = display.screenshot();
  shown.save(TAVU_SCREENSHOT_PATH);
  EXPECT_EQ(areaOfColour(shown, qRgb(0xff, 0xd2, 0x7f)), school);

  const QStringList spoken = spokenTexts();
  ASSERT_FALSE(spoken.isEmpty());
  EXPECT_EQ(spoken.front(), "Welcome to TAVU.");
  EXPECT_THAT(spoken, testing::IsSupersetOf({"Selection mode", "Document loaded. Title: Town map"}));

  // Activated, the frame starts the accessibility hooks; the exit stops them.
  ASSERT_EQ(QProcess::execute("xdotool", {"windowfocus", "--sync", QString::number(frame)}), 0);
  EXPECT_TRUE(waitUntil([&] { return readAll(stateFile("NorvaneTAVUSpeech.log")).contains("starting MSAA message loop"); }));

  display.requestClose(frame);
  EXPECT_TRUE(waitForUtterance(wavFolder.path(), "Good bye!", 30s));
  EXPECT_THAT(readAll(stateFile("NorvaneTAVUSpeech.log")).toStdString(),
              testing::ContainsRegex("nStartMSAA\\(\\)\nframe hWnd: [1-9a-f][0-9a-f]*\n(.*\n)*nStopMSAA\\(\\)\nStopMSAA\\(\\)\n"));
  ASSERT_TRUE(launcher.waitForFinished(STEP_MS));
  EXPECT_EQ(launcher.exitCode(), 0);
  mainProgram.reset();
  const QString log = QString::fromUtf8(readAll(stateFile("NorvaneTAVUCreator.log")));
  const QRegularExpression finished(QStringLiteral(" process finished: (-?\\d+)"));
  QString lastStatus;
  for (auto match = finished.globalMatch(log); match.hasNext();) lastStatus = match.next().captured(1);
  EXPECT_EQ(lastStatus, "0") << log.right(500).toStdString();
  EXPECT_THAT(readAll(settingsFile).toStdString(),
              testing::HasSubstr("RecentFiles = \"" + canonicalPath(map).toStdString() + "\""));
}

// The menus by keyboard, heard as the user hears them, then the exit by
// its accelerator.
TEST_F(ViewerProgram, TheMenusSpeakTheirItemsWithTheirAcceleratorsAndAltF4EndsTheProgram) {
  X11Display display;
  ASSERT_TRUE(display.connected());
  startLauncher(sourceFolder() + "/data/samples/map.svg");
  ASSERT_TRUE(waitUntil([&] { return (mainProgram = childNamed(launcher.processId(), "TavuViewerMain")).has_value(); }));
  launcher::MainFrameFinder finder;
  ASSERT_TRUE(waitUntil([&] { return finder.hasViewableWindowOf(*mainProgram); }));
  const xcb_window_t frame = finder.viewableWindowsOf(*mainProgram).front();
  ASSERT_TRUE(waitForUtterance(wavFolder.path(), "Document loaded. Title: Town map", 30s));
  ASSERT_EQ(QProcess::execute("xdotool", {"windowfocus", "--sync", QString::number(frame)}), 0);

  // Each step's keys, and what is heard after them, in order.
  const std::vector<std::pair<QStringList, QStringList>> steps = {
      {{"alt+s"}, {"menu: Speech", "Toggle Speech, selected : Control ALT S"}},
      {{"Down"}, {"Speech Settings... : Control SHIFT S"}},
      {{"Escape", "Escape", "alt+f"}, {"menu: File", "Open... : Control O"}},
      {{"Escape", "Escape", "space"}, {"Selection mode"}},
      {{"alt+F4"}, {"Good bye!"}},
  };
  for (const auto& [keys, heard] : steps) pressAndHear(keys, heard);
  ASSERT_TRUE(launcher.waitForFinished(STEP_MS));
  EXPECT_EQ(launcher.exitCode(), 0);
  mainProgram.reset();
}

// A copy of the viewer in a folder of its own, beside the libraries that
// are given.
struct MissingLibrary {
  QStringList present;
  QString missing;
};

class ViewerWithoutLibrary : public testing::TestWithParam<MissingLibrary> {};

TEST_P(ViewerWithoutLibrary, SaysWhichLibraryCannotBeLoadedAndEndsWithAFailure) {
  QTemporaryDir home;
  ASSERT_TRUE(QDir().mkpath(home.filePath("lib")));
  for (const QString& file : QStringList{"TavuViewerMain"} + GetParam().present)
    ASSERT_TRUE(QFile::copy(stageFolder() + "/lib/" + file, home.filePath("lib/" + file))) << file.toStdString();
  QFile::setPermissions(home.filePath("lib/TavuViewerMain"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  QProcess viewer;
  viewer.start(home.filePath("lib/TavuViewerMain"), {});
  ASSERT_TRUE(viewer.waitForFinished(STEP_MS));
  EXPECT_EQ(viewer.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(viewer.exitCode(), 1);
  const QString log = QString::fromUtf8(readAll(stateFile("NorvaneTavuViewer.log")));
  EXPECT_THAT(log.toStdString(),
              testing::HasSubstr("unable to load:" + home.filePath("lib/" + GetParam().missing).toStdString()));
}

INSTANTIATE_TEST_SUITE_P(Viewer, ViewerWithoutLibrary,
                         testing::Values(MissingLibrary{{}, "libzlt_braille.so"},
                                         MissingLibrary{{"libzlt_braille.so"}, "libzlt_speech.so"}));

}  // namespace
}  // namespace tavu::test
