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
#include "tests/main/X11Display.h"
#include "tests/support/SpeechServerProcess.h"
#include "tests/support/TestFiles.h"

namespace tavu::test {
namespace {

using namespace std::chrono_literals;

// A generous bound for a step on a loaded machine.
constexpr int STEP_MS = 30000;

template <typename Condition>
bool waitUntil(Condition condition) {
  return QTest::qWaitFor(condition, STEP_MS);
}

QString stateFile(const QString& name) { return qEnvironmentVariable("XDG_STATE_HOME") + "/tavu/" + name; }

// The process of that name that parent started, or none.
std::optional<int> childNamed(qint64 parent, const QString& name) {
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool isNumber = false;
    const int pid = entry.toInt(&isNumber);
    if (!isNumber) continue;
    // "pid (comm) state ppid ...": the name may hold blanks, so split after it.
    const QString stat = QString::fromUtf8(readAll("/proc/" + entry + "/stat"));
    const qsizetype close = stat.lastIndexOf(u')');
    const QString comm = stat.mid(stat.indexOf(u'(') + 1, close - stat.indexOf(u'(') - 1);
    if (comm == name && stat.mid(close + 2).split(u' ').value(1).toLongLong() == parent) return pid;
  }
  return std::nullopt;
}

// The area of the picture with exactly that colour: the inside of a filled
// shape, not its antialiased edge.
QRect areaOfColour(const QImage& image, QRgb colour) {
  QRect area;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xffffff) == (colour & 0xffffff)) area |= QRect(x, y, 1, 1);
  return area;
}

class ViewerProgram : public testing::Test {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
      GTEST_SKIP() << "needs a display and a session bus (xvfb-run -a dbus-run-session)";
    SpeechServerProcess::closeAllServers();
    QFile::remove(settingsFile);
  }
  void TearDown() override {
    if (launcher.state() != QProcess::NotRunning) {
      launcher.kill();
      launcher.waitForFinished();
    }
    if (mainProgram) ::kill(*mainProgram, SIGKILL);
    SpeechServerProcess::closeAllServers();
  }

  // The launcher of the stage folder on the file, with the speech server's
  // utterances going to WAV files and Qt on the display.
  void startLauncher(const QString& file) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("ZLT_SPEECH_WAV_DIR"), wavFolder.path());
    launcher.setProcessEnvironment(environment);
    launcher.setProcessChannelMode(QProcess::ForwardedChannels);
    launcher.start(stageFolder() + "/TavuViewer", {file});
    ASSERT_TRUE(launcher.waitForStarted());
  }
  QStringList spokenTexts() const {
    QStringList texts;
    for (const Utterance& utterance : utterancesIn(wavFolder.path()))
      if (!utterance.text.isEmpty()) texts.append(utterance.text);
    return texts;
  }

  // The viewer started on the file, its frame focused, once the file's
  // load was spoken.
  xcb_window_t startViewer(const QString& file, const QString& loaded) {
    startLauncher(file);
    if (!waitUntil([&] { return (mainProgram = childNamed(launcher.processId(), "TavuViewerMain")).has_value(); }))
      return 0;
    launcher::MainFrameFinder finder;
    if (!waitUntil([&] { return finder.hasViewableWindowOf(*mainProgram); })) return 0;
    const xcb_window_t frame = finder.viewableWindowsOf(*mainProgram).front();
    if (!waitForUtterance(wavFolder.path(), loaded, 30s)) return 0;
    if (QProcess::execute("xdotool", {"windowfocus", "--sync", QString::number(frame)}) != 0) return 0;
    return frame;
  }
  // Types the keys and waits until the texts are heard after them, in order.
  bool keysSay(const QStringList& keys, const QStringList& heard) {
    return actionSays({"key", "--delay", "100"}, keys, heard);
  }
  // A click at a point of the screen, the pointer moved there first.
  bool clickSays(const QPoint& point, const QStringList& heard) {
    return actionSays({"mousemove", QString::number(point.x()), QString::number(point.y()), "click", "1"}, {},
                      heard);
  }
  bool actionSays(const QStringList& command, const QStringList& arguments, const QStringList& heard) {
    const qsizetype before = spokenTexts().size();
    if (QProcess::execute("xdotool", command + arguments) != 0) return false;
    const bool said = waitUntil([&] {
      const QStringList now = spokenTexts().mid(before);
      qsizetype at = -1;
      for (const QString& text : heard)
        if ((at = now.indexOf(text, at + 1)) < 0) return false;
      return true;
    });
    if (!said)
      ADD_FAILURE() << (command + arguments).join(' ').toStdString() << " gave: "
                    << spokenTexts().mid(before).join(" | ").toStdString();
    return said;
  }

  const QString settingsFile = QDir::homePath() + "/TAVU/TAVU_settings.txt";
  QTemporaryDir wavFolder;
  QProcess launcher;
  std::optional<int> mainProgram;
};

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
  for (const auto& [keys, heard] : steps) {
    const qsizetype before = spokenTexts().size();
    ASSERT_EQ(QProcess::execute("xdotool", QStringList{"key", "--delay", "100"} + keys), 0);
    EXPECT_TRUE(waitUntil([&] {
      const QStringList now = spokenTexts().mid(before);
      qsizetype at = -1;
      for (const QString& text : heard)
        if ((at = now.indexOf(text, at + 1)) < 0) return false;
      return true;
    })) << keys.join(' ').toStdString() << " gave: " << spokenTexts().mid(before).join(" | ").toStdString();
  }
  ASSERT_TRUE(launcher.waitForFinished(STEP_MS));
  EXPECT_EQ(launcher.exitCode(), 0);
  mainProgram.reset();
}

// Two filled shapes whose places on the screen tell how the drawing is
// shown, and two texts.
const QRgb SCHOOL = qRgb(0xff, 0xd2, 0x7f), TREE = qRgb(0x2e, 0x8b, 0x57);
const QByteArray VIEW_SAMPLE =
    "<svg xmlns='http://www.w3.org/2000/svg' width='11in' height='8.5in' viewBox='0 0 1100 850'>"
    "<title>View sample</title>"
    "<rect x='600' y='100' width='300' height='200' fill='#ffd27f'><title>School</title></rect>"
    "<rect x='100' y='600' width='100' height='100' fill='#2e8b57'><title>Tree</title></rect>"
    "<text x='100' y='150' font-family='DejaVu Sans' font-size='60'>North</text>"
    "<text x='100' y='300' font-family='DejaVu Sans' font-size='60'>South</text>"
    "</svg>";

// Where points of the drawing lie on the screen, as its two shapes show.
class ScreenMap {
 public:
  ScreenMap(const QRect& school, const QRect& tree)
      : scaleX((school.center().x() - tree.center().x()) / (750.0 - 150.0)),
        scaleY((school.center().y() - tree.center().y()) / (200.0 - 650.0)),
        originX(school.center().x() - 750 * scaleX),
        originY(school.center().y() - 200 * scaleY) {}
  QPoint at(const QPointF& point) const {
    return QPointF(originX + point.x() * scaleX, originY + point.y() * scaleY).toPoint();
  }

 private:
  double scaleX, scaleY, originX, originY;
};

// The area shown in that colour once it differs from before.
QRect changedArea(X11Display& display, QRgb colour, const QRect& before) {
  QRect now;
  QTest::qWaitFor([&] { return (now = areaOfColour(display.screenshot(), colour)) != before; }, STEP_MS);
  return now;
}

// Where a point lies after zooming by factor about centre.
QPointF zoomedAbout(const QPointF& point, const QPointF& centre, double factor) {
  return centre + (point - centre) * factor;
}

TEST_F(ViewerProgram, ZoomPanAndFitMoveTheDrawingOnTheScreenAsTheySay) {
  X11Display display;
  ASSERT_TRUE(display.connected());
  QTemporaryDir folder;
  const QString file = folder.filePath("view.svg");
  writeFile(file, VIEW_SAMPLE);
  ASSERT_NE(startViewer(file, "Document loaded. Title: View sample"), 0u);
  const QRect school = areaOfColour(display.screenshot(), SCHOOL), tree = areaOfColour(display.screenshot(), TREE);
  ASSERT_GT(school.width(), 50);

  // PgUp: the zoom step of 1.2 about one centre, the same for both shapes.
  ASSERT_TRUE(keysSay({"Prior"}, {"Zooming In"}));
  const QRect zoomedSchool = changedArea(display, SCHOOL, school);
  const QRect zoomedTree = areaOfColour(display.screenshot(), TREE);
  EXPECT_NEAR(zoomedSchool.width(), school.width() * 1.2, 3);
  EXPECT_NEAR(zoomedSchool.height(), school.height() * 1.2, 3);
  const QPointF centre = (QPointF(zoomedSchool.center()) - 1.2 * QPointF(school.center())) / (1 - 1.2);
  EXPECT_LT((zoomedAbout(tree.center(), centre, 1.2) - QPointF(zoomedTree.center())).manhattanLength(), 4);
  EXPECT_TRUE(display.screenshot().rect().contains(centre.toPoint()));
  // PgDn: back again.
  ASSERT_TRUE(keysSay({"Next"}, {"Zooming out"}));
  const QRect back = changedArea(display, SCHOOL, zoomedSchool);
  EXPECT_LT((back.center() - school.center()).manhattanLength(), 3);
  EXPECT_NEAR(back.width(), school.width(), 2);

  // Ctrl+Left: the drawing moves left by a fifth of the view.
  ASSERT_TRUE(keysSay({"ctrl+Left"}, {"Panning left"}));
  const QRect panned = changedArea(display, SCHOOL, back);
  EXPECT_LT(panned.center().x(), back.center().x() - 50);
  EXPECT_NEAR(panned.center().y(), back.center().y(), 1);
  EXPECT_NEAR(panned.width(), back.width(), 1);

  // Ctrl+Shift+PgUp: nothing selected yet; then the touched shape fills
  // the window's width (it is wider than the view's aspect).
  ASSERT_TRUE(keysSay({"ctrl+shift+Prior"}, {"Nothing is selected"}));
  ASSERT_TRUE(clickSays(panned.center(), {"School"}));
  ASSERT_TRUE(keysSay({"ctrl+shift+Prior"}, {"Fit selection to window"}));
  const QRect fitted = changedArea(display, SCHOOL, panned);
  EXPECT_NEAR(double(fitted.width()) / school.width(), 1100.0 / 300, 0.15);

  // The accessible zoom rectangle around the school, on the whole view.
  ASSERT_TRUE(keysSay({"ctrl+Prior"}, {"Fit to window"}));
  const QRect whole = changedArea(display, SCHOOL, fitted);
  const ScreenMap map(whole, changedArea(display, TREE, QRect()));
  ASSERT_TRUE(keysSay({"shift+Prior"}, {"Zoom Rectangle. Select 2 corners of rectangle to zoom in."}));
  ASSERT_TRUE(clickSays(map.at({580, 80}), {"Press SPACE to confirm"}));
  ASSERT_TRUE(keysSay({"space"}, {}));
  ASSERT_TRUE(clickSays(map.at({920, 320}), {"Press SPACE to confirm"}));
  ASSERT_TRUE(keysSay({"space"}, {"rectangle selected."}));
  // 340 units across now fill what 1100 filled.
  const QRect zoomed = changedArea(display, SCHOOL, whole);
  EXPECT_NEAR(double(zoomed.width()) / whole.width(), 1100.0 / 340, 0.15);
  ASSERT_TRUE(clickSays(zoomed.center(), {"School"}));
}

TEST_F(ViewerProgram, SelectTextByTwoClicksAndSaySelection) {
  X11Display display;
  ASSERT_TRUE(display.connected());
  QTemporaryDir folder;
  const QString file = folder.filePath("view.svg");
  writeFile(file, VIEW_SAMPLE);
  ASSERT_NE(startViewer(file, "Document loaded. Title: View sample"), 0u);
  const QImage shown = display.screenshot();
  const ScreenMap map(areaOfColour(shown, SCHOOL), areaOfColour(shown, TREE));
  ASSERT_TRUE(keysSay({"ctrl+t"}, {"Click upper left corner of rectangle to select items."}));
  ASSERT_TRUE(clickSays(map.at({60, 60}), {"Click bottom right corner of rectangle to select items."}));
  ASSERT_TRUE(clickSays(map.at({500, 340}), {"elements selected: 2"}));
  ASSERT_TRUE(keysSay({"ctrl+d"}, {"Selected nodes count: 2.  node1: text: North . node2: text: South ."}));
}

TEST_F(ViewerProgram, PagesAreSteppedThroughAndChosenInASpeakingChoice) {
  X11Display display;
  ASSERT_TRUE(display.connected());
  ASSERT_NE(startViewer(sourceFolder() + "/data/samples/pages.htm", "Document loaded. Title: Town map"), 0u);
  // View menu: Up wraps to Go To Page..., then the disabled Previous
  // Page, then Next Page.
  ASSERT_TRUE(keysSay({"alt+v", "Up", "Up", "Up", "Return"}, {"Document loaded. Title: Parts of a flower"}));
  ASSERT_TRUE(keysSay({"alt+v", "Up", "Return"}, {"Combo Box Select page to jump to Selected 2"}));
  ASSERT_TRUE(keysSay({"Up"}, {"1"}));
  ASSERT_TRUE(keysSay({"Return"}, {"Document loaded. Title: Town map"}));
  EXPECT_EQ(spokenTexts().count("Document loaded. Title: Town map"), 2);
  EXPECT_EQ(spokenTexts().count("Document loaded. Title: Parts of a flower"), 1);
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
