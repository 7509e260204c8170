// The viewer as a user drives it by keyboard on the display, heard through
// the speech server: opening drawings in each file dialog, the Recent
// submenu, the frame's bounds and states, and the help page.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QUrl>

#include "barcode/BarcodePaths.h"
#include "native/launcher/MainFrameFinder.h"
#include "tests/main/ViewerProgramFixture.h"
#include "tests/main/X11Display.h"
#include "tests/support/SpeechServerProcess.h"
#include "tests/support/TestFiles.h"

namespace tavu::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// Without a title its loading would be announced as "Document loaded. No title.", which lets a
// test hear whether it was opened.
const QByteArray UNTITLED_DRAWING =
    "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'><rect width='50' height='50'/></svg>";

class ViewerFiles : public ViewerProgram {
 protected:
  // Canonical, because the tests compare this path with the one the viewer stores in its settings.
  static QString sample(const QString& name) { return canonicalPath(sourceFolder() + "/data/samples/" + name); }
  // To be called before the viewer starts: SetUp() has removed the settings file, and the viewer
  // begins with what is written here.
  void writeSettings(const QString& lines) { writeFile(settingsFile, lines.toUtf8()); }
  // The viewer on the town map, up and focused.
  void startOnMap(const QString& launcherPath = stageFolder() + "/TavuViewer",
                  const QProcessEnvironment& extra = {}) {
    startLauncher(sample("map.svg"), launcherPath, extra);
    // Also finds the main program's process and focuses the frame, both needed before keys can be
    // sent. A visible frame does not yet mean a loaded map, hence the wait for the spoken title.
    frame = waitForFrame();
    ASSERT_TRUE(frame);
    ASSERT_TRUE(waitForUtterance(wavFolder.path(), "Document loaded. Title: Town map", 30s));
  }
  // Waits until a window of that title shows.
  static void waitForWindowNamed(const QString& title) {
    QProcess search;
    // With --sync xdotool itself blocks until a window matches, and the process wait below bounds
    // that. The name is a regular expression, anchored so that a longer title does not match.
    search.start("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^" + title + "$"});
    ASSERT_TRUE(search.waitForFinished(STEP_MS)) << title.toStdString();
    search.kill();
  }
  // Without a window manager the focus does not come back by itself when a
  // dialog closes.
  void focusFrame() { QProcess::execute("xdotool", {"windowfocus", "--sync", QString::number(*frame)}); }
  // Waits until the viewer's frame has the bounds; it may be a new window.
  void waitForFrameAt(const QRect& bounds) {
    launcher::MainFrameFinder finder;
    X11Display display;
    EXPECT_TRUE(waitUntil([&] {
      // Goes through all the program's windows on each try, since dialogs may be among them and
      // the frame may have been replaced; the class tells the frame from the rest.
      for (const xcb_window_t window : finder.viewableWindowsOf(*mainProgram))
        if (display.windowClassOf(window) == launcher::MainFrameFinder::MAIN_FRAME_CLASS &&
            display.geometryOf(window) == bounds) {
          // Later focusing and measuring must go to this window, as the old id may no longer
          // exist.
          frame = window;
          return true;
        }
      return false;
    })) << "frame at " << display.geometryOf(*frame).x() << ", " << display.geometryOf(*frame).y() << " size "
        << display.geometryOf(*frame).width() << " x " << display.geometryOf(*frame).height();
    focusFrame();
  }
  static void type(const QString& text) {
    ASSERT_EQ(QProcess::execute("xdotool", {"type", "--delay", "30", text}), 0);
  }
  // The settings are read only once the launcher has ended, when the viewer has had its chance to
  // write them. Forgetting the process id keeps TearDown() from killing a process that has ended,
  // whose number may by then belong to another.
  QByteArray exitAndReadSettings() {
    focusFrame();
    pressAndHear({"alt+F4"}, {"Good bye!"});
    EXPECT_TRUE(launcher.waitForFinished(STEP_MS));
    mainProgram.reset();
    return readAll(settingsFile);
  }

  QTemporaryDir drawings;
  // Initialised from drawings, so it must stay declared after it.
  const QString folder = canonicalPath(drawings.path());
  // Set by startOnMap(), and again by waitForFrameAt() when the viewer has made a new window.
  std::optional<xcb_window_t> frame;
};

TEST_F(ViewerFiles, TheOwnChooserSpeaksItsFolderAndEntriesAndOpensTheDrawingChosen) {
  writeFile(folder + "/maps/keep.txt", "x");
  writeFile(folder + "/flower.svg", readAll(sample("flower.svg")));
  // Never heard below: Down goes from flower.svg straight to zoo.svg, so the chooser lists folders
  // and drawings but not this file.
  writeFile(folder + "/notes.txt", "x");
  writeFile(folder + "/zoo.svg", UNTITLED_DRAWING);
  writeSettings("FileDialogMode = \"TAVU\"\nLastOpenFolder = \"" + folder + "\"\n");
  startOnMap();
  pressAndHear({"ctrl+o"}, {"Dialog File Open", "Current Directory: " + folder});
  pressAndHear({"Tab", "Down"}, {".."});
  pressAndHear({"Down"}, {"maps/"});
  pressAndHear({"Down"}, {"flower.svg"});
  pressAndHear({"Down"}, {"zoo.svg"});
  pressAndHear({"Home"}, {".."});
  // From ".." the typed letters jump to the entry that begins with them.
  pressAndHear({"f", "l"}, {"flower.svg"});
  pressAndHear({"Return"}, {"Document loaded. Title: Parts of a flower"});
  const std::string settings = exitAndReadSettings().toStdString();
  EXPECT_THAT(settings, HasSubstr("LastOpenFolder = \"" + folder.toStdString() + "\""));
  // The newest comes first: the map was opened at the start, the flower after it. The closing
  // quote is left out, so entries that follow would not matter.
  EXPECT_THAT(settings, HasSubstr("RecentFiles = \"" + (folder + "/flower.svg," + sample("map.svg")).toStdString()));
}

TEST_F(ViewerFiles, QtsChooserOpensAFullPathTypedAndEscapeOpensNothing) {
  writeFile(folder + "/flower.svg", readAll(sample("flower.svg")));
  writeFile(folder + "/zoo.svg", UNTITLED_DRAWING);
  writeSettings("FileDialogMode = \"Qt\"\n");
  startOnMap();
  // An empty list awaits no speech, so the call returns once the keys are sent; the window's title
  // then tells when typing can begin.
  pressAndHear({"ctrl+o"}, {});
  waitForWindowNamed("Open File");
  type(folder + "/flower.svg");
  pressAndHear({"Return"}, {"Document loaded. Title: Parts of a flower"});
  focusFrame();
  pressAndHear({"ctrl+o"}, {});
  waitForWindowNamed("Open File");
  type(folder + "/zoo.svg");
  // The first closes the name completer's list.
  pressAndHear({"Escape", "Escape"}, {});
  const std::string settings = exitAndReadSettings().toStdString();
  EXPECT_THAT(settings, HasSubstr("RecentFiles = \"" + (folder + "/flower.svg," + sample("map.svg")).toStdString()));
  // The path was typed in full but not confirmed, so it must show up neither in the settings nor
  // in what was spoken.
  EXPECT_THAT(settings, Not(HasSubstr("zoo.svg")));
  EXPECT_FALSE(spokenTexts().contains("Document loaded. No title."));
}

TEST_F(ViewerFiles, RecentSpeaksItsEntriesAndOpensTheOneChosen) {
  // The map opened at the start goes in front of this entry, so the submenu begins with map.svg
  // and one Down reaches flower.svg.
  writeSettings("RecentFiles = \"" + sample("flower.svg") + "\"\n");
  startOnMap();
  pressAndHear({"alt+f", "t"}, {"menu: File", "map.svg"});
  pressAndHear({"Down"}, {"flower.svg"});
  pressAndHear({"Return"}, {"Document loaded. Title: Parts of a flower"});
  exitAndReadSettings();
}

TEST_F(ViewerFiles, TheFrameAppearsAtItsStoredBoundsAndKeepsThemThroughAMaximiseAndRestore) {
  writeSettings(
      "FrameScreenX = 100\nFrameScreenY = 80\nFrameWidth = 640\nFrameHeight = 480\nFrameMaximized = off\n"
      "AccessibilityMode = off\n");
  startOnMap();
  X11Display display;
  EXPECT_EQ(display.geometryOf(*frame), QRect(100, 80, 640, 480));
  EXPECT_FALSE(display.isUndecorated(*frame));
  // Sent without awaiting speech; the change of the frame's bounds shows when the command is done.
  ASSERT_EQ(QProcess::execute("xdotool", {"key", "--delay", "100", "alt+w", "x"}), 0);
  waitForFrameAt(QRect(QPoint(0, 0), display.screenSize()));
  EXPECT_TRUE(display.isUndecorated(*frame));
  ASSERT_EQ(QProcess::execute("xdotool", {"key", "--delay", "100", "alt+w", "r"}), 0);
  waitForFrameAt(QRect(100, 80, 640, 480));
  EXPECT_FALSE(display.isUndecorated(*frame));
  const std::string settings = exitAndReadSettings().toStdString();
  // The maximised bounds must not have replaced the stored ones. The settings file ends its lines
  // with CR LF.
  for (const char* line : {"FrameScreenX = 100\r\n", "FrameScreenY = 80\r\n", "FrameWidth = 640\r\n", "FrameHeight = 480\r\n"})
    EXPECT_THAT(settings, HasSubstr(line));
  // Either spelling of the value is accepted.
  EXPECT_THAT(settings, testing::ContainsRegex("FrameMaximized = (off|false)"));
}

TEST_F(ViewerFiles, AMaximizedFrameCoversTheScreenWithoutDecorationAndKeepsItsClass) {
  writeSettings("FrameMaximized = on\n");
  startOnMap();
  X11Display display;
  EXPECT_EQ(display.geometryOf(*frame), QRect(QPoint(0, 0), display.screenSize()));
  EXPECT_TRUE(display.isUndecorated(*frame));
  // Spelt out instead of taken from MAIN_FRAME_CLASS: the fixture already looks the frame up by
  // that constant, so comparing with it again would prove nothing.
  EXPECT_EQ(display.windowClassOf(*frame), "com.norvane.kesto.Main$AFrame");
  exitAndReadSettings();
}

TEST_F(ViewerFiles, F1OpensTheEnglishHelpPageThroughTheDesktopsHandler) {
  const QString opened = folder + "/opened.txt";
  // Stands in for the desktop's handler and appends the address it is given to a file, one per
  // line.
  writeScript(folder + "/bin/xdg-open", "echo \"$1\" >> '" + opened + "'");
  QProcessEnvironment path;
  // The script's folder comes first so that it is found before a real xdg-open; the rest of the
  // path stays for other programs.
  path.insert("PATH", folder + "/bin:" + qEnvironmentVariable("PATH"));
  startOnMap(stageFolder() + "/TavuViewer", path);
  ASSERT_EQ(QProcess::execute("xdotool", {"key", "F1"}), 0);
  const QString page =
      QUrl::fromLocalFile(canonicalPath(stageFolder() + "/doc/ViewerOnlineHelp/en_US/index.html")).toString();
  // The handler runs as a process of its own, so its file is polled. The address has to match a
  // whole line.
  EXPECT_TRUE(waitUntil([&] { return QString::fromUtf8(readAll(opened)).split(u'\n').contains(page); }))
      << readAll(opened).toStdString() << " instead of " << page.toStdString();
  exitAndReadSettings();
}

TEST_F(ViewerFiles, AMissingHelpPageIsReportedInAMessageBox) {
  // A copy of the programs without their help pages.
  const QString copy = folder + "/viewer";
  ASSERT_TRUE(QDir().mkpath(copy));
  // The -a option keeps links and permissions, so the copied launcher still runs.
  ASSERT_EQ(QProcess::execute("cp", {"-a", stageFolder() + "/TavuViewer", stageFolder() + "/lib", copy}), 0);
  startOnMap(copy + "/TavuViewer");
  // The path lies below the copy, which shows that the page is looked for beside the running
  // program and not in the stage folder.
  pressAndHear({"F1"}, {"unable to load:" + copy + "/doc/ViewerOnlineHelp/en_US/index.html"});
  // Closes the message box, so that Alt+F4 afterwards reaches the frame.
  ASSERT_EQ(QProcess::execute("xdotool", {"key", "Return"}), 0);
  exitAndReadSettings();
}

}  // namespace
}  // namespace tavu::test
