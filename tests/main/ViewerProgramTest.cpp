// The programs of the stage folder as a user runs them: the launcher starts
// the speech server and the viewer on a sample; a real click on a shape is
// spoken and shown; closing the frame ends it all in order. And a viewer
// that lacks one of its libraries; opening drawings in each file dialog,
// the Recent submenu, the frame's bounds and states, and the help page.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <unistd.h>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <optional>

#include "barcode/BarcodePaths.h"
#include "native/launcher/MainFrameFinder.h"
#include "tests/main/AccessibleTexts.h"
#include "tests/main/ViewerProgramFixture.h"
#include "tests/main/X11Display.h"
#include "tests/print/PrintTestSupport.h"
#include "tests/support/SpeechServerProcess.h"
#include "tests/support/TestFiles.h"

namespace tavu::test {
namespace {

using namespace std::chrono_literals;

// A process of that name, other than the one given, whose environment
// holds the setting (other tests may run the same program meanwhile).
std::optional<int> processNamed(const QString& name, int except, const QByteArray& setting) {
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool isNumber = false;
    const int pid = entry.toInt(&isNumber);
    if (!isNumber || pid == except) continue;
    if (QString::fromUtf8(readAll("/proc/" + entry + "/comm")).trimmed() != name) continue;
    if (readAll("/proc/" + entry + "/environ").split('\0').contains(setting)) return pid;
  }
  return std::nullopt;
}

// The bounds of each connected area with exactly that colour, largest
// first.
QList<QRect> areasOfColour(const QImage& image, QRgb colour) {
  const auto matches = [&](int x, int y) { return (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff); };
  std::vector<bool> seen(size_t(image.width()) * size_t(image.height()));
  QList<std::pair<qint64, QRect>> areas;
  for (int y0 = 0; y0 < image.height(); ++y0)
    for (int x0 = 0; x0 < image.width(); ++x0) {
      if (seen[size_t(y0) * size_t(image.width()) + size_t(x0)] || !matches(x0, y0)) continue;
      QRect bounds;
      qint64 count = 0;
      std::vector<QPoint> stack{{x0, y0}};
      seen[size_t(y0) * size_t(image.width()) + size_t(x0)] = true;
      while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        bounds |= QRect(p, QSize(1, 1));
        ++count;
        for (const QPoint& n : {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)}) {
          if (!image.rect().contains(n)) continue;
          const size_t at = size_t(n.y()) * size_t(image.width()) + size_t(n.x());
          if (seen[at] || !matches(n.x(), n.y())) continue;
          seen[at] = true;
          stack.push_back(n);
        }
      }
      areas.append({count, bounds});
    }
  std::sort(areas.begin(), areas.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  QList<QRect> result;
  for (const auto& area : areas) result.append(area.second);
  return result;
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

// The barcode library by keyboard: a page opened by its index at its
// printed view, the library saved under a new name, opened again, the
// recent list edited, and the about box.
TEST_F(ViewerProgram, LibraryCommandsOpenAPageByItsIndexAndKeepTheRecentLibraries) {
  const QString userFolder = QDir::homePath() + "/TAVU";
  const QString flower = canonicalPath(sourceFolder() + "/data/samples/flower.svg");
  const QByteArray record = "<BarcodeData coderange=\"20\" index=\"1\" path=\"" + flower.toUtf8() +
                            "\" x=\"0.0\" y=\"0.0\" width=\"100.0\" height=\"100.0\" px=\"0.75\" py=\"0.5\" "
                            "pwidth=\"10.0\" pheight=\"7.75\" title=\"\" description=\"\"/>\r\n";
  writeFile(userFolder + "/default.tavu", record);
  writeFile(settingsFile, "RecentBarcodeFiles = \"default.tavu,zeta.tavu,alpha.tavu\"\r\n");
  const xcb_window_t frame = startOnMap();
  ASSERT_NE(frame, 0u);

  pressAndHear({"ctrl+i"}, {"Combo Box Index Selected 1"});
  pressAndHear(QStringList(4, "Tab"),
               {"Combo Box library Selected default.tavu", "Button: Change Library", "Button: OK", "Button: Cancel"});
  pressAndHear({"Tab", "Return"}, {"Combo Box Index Selected 1", "Document loaded. Title: Parts of a flower"});

  const auto shown = [](const QString& title) {
    return QProcess::execute("xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$"}) == 0;
  };
  // A file question: its name typed into the dialog of that title.
  const auto answer = [&](const QStringList& keys, const QString& title, const QString& name) {
    focus(frame);
    ASSERT_EQ(QProcess::execute("xdotool", QStringList{"key", "--delay", "100"} + keys), 0);
    ASSERT_TRUE(waitUntil([&] { return shown(title); }));
    focusWindowNamed(title);
    ASSERT_EQ(QProcess::execute("xdotool", {"type", "--delay", "50", name}), 0);
    ASSERT_EQ(QProcess::execute("xdotool", {"key", "Return"}), 0);
    ASSERT_TRUE(waitUntil([&] { return !shown(title); }));
  };
  answer({"alt+b", "s"}, "Save File", "copy");
  ASSERT_TRUE(waitUntil([&] { return QFile::exists(userFolder + "/copy.tavu"); }));
  EXPECT_EQ(readAll(userFolder + "/copy.tavu"), record);
  answer({"alt+b", "o"}, "Open File", "default.tavu");

  focus(frame);
  pressAndHear({"alt+b", "r"}, {"List: recent files,selected: default.tavu"});
  pressAndHear({"Down"}, {"zeta.tavu"});
  pressAndHear({"Delete"}, {"default.tavu"});
  pressAndHear({"Return"}, {});
  ASSERT_TRUE(waitUntil([&] { return !shown("Select From the List"); }));

  focus(frame);
  pressAndHear({"alt+h", "a"}, {"Version: 1.2.2 (January 26, 2006)"});
  pressAndHear({"Tab"}, {"Button: Close"});
  pressAndHear({"Escape", "space"}, {"Selection mode"});
  exitByKeys(frame);
  EXPECT_THAT(readAll(settingsFile).toStdString(),
              testing::HasSubstr("RecentBarcodeFiles = \"default.tavu,copy.tavu,alpha.tavu\"\r\n"));
  EXPECT_EQ(readAll(userFolder + "/default.tavu"), record);
}

// The menus by keyboard, heard as the user hears them, then the exit by
// its accelerator.
TEST_F(ViewerProgram, TheMenusSpeakTheirItemsWithTheirAcceleratorsAndAltF4EndsTheProgram) {
  X11Display display;
  ASSERT_TRUE(display.connected());
  ASSERT_NE(startOnMap(), 0u);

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

// The preferences by keyboard: every control says what it is, a typed
// pointer size and Return close the dialog, and the exit stores it.
TEST_F(ViewerProgram, PreferencesAnnounceEveryControlAndStoreATypedPointerSize) {
  const xcb_window_t frame = startOnMap();
  ASSERT_NE(frame, 0u);
  const QStringList controls = {"Combo Box User Interface Language Selected en_US",
                                "Pointer Size: 10",
                                "Zoom Step: 1.2",
                                "Pan Step: 0.2",
                                "CheckBox: Print To Log File, unchecked",
                                "Combo Box File Dialog Mode Selected Windows",
                                "Combo Box Screen Mode Selected Fixed",
                                "Status Bar Font Size: 12",
                                "CheckBox: Accessibility Mode, checked",
                                "CheckBox: Speak Print Dialog, unchecked",
                                "Resolution of Exported Images (dpi): 200",
                                "Button: OK",
                                "Button: Cancel",
                                "Button: Reset to Default Settings"};
  pressAndHear({"alt+f", "e"}, {controls.front()});
  pressAndHear(QStringList(13, "Tab"), controls.mid(1));
  pressAndHear({"Tab", "Tab"}, {controls.front(), "Pointer Size: 10"});
  pressAndHear({"2", "5", "Return"}, {"2", "5", "Preferences Settings"});
  exitByKeys(frame);
  EXPECT_THAT(readAll(settingsFile).toStdString(), testing::HasSubstr("PointerSize = 25\r\n"));
}

// Reset to Default Settings: No keeps everything; Yes deletes the settings
// file and a new viewer starts with the defaults.
TEST_F(ViewerProgram, ResetRestartsTheViewerWithTheDefaultsOnlyAfterYes) {
  writeFile(settingsFile, "PointerSize = 25\r\n");
  ASSERT_NE(startOnMap(), 0u);
  const QString question = "Default settings requires restart. Restart now?";
  pressAndHear({"alt+f", "e"}, {"Combo Box User Interface Language Selected en_US"});
  pressAndHear(QStringList(13, "Tab"), {"Button: Reset to Default Settings"});
  pressAndHear({"Return"}, {question});
  pressAndHear({"Tab", "Tab", "Return"}, {"Button: Yes", "Button: No"});
  EXPECT_TRUE(QFile::exists(settingsFile)) << "No keeps the file";
  focusWindowNamed("Preferences Settings");
  pressAndHear({"Return"}, {question});
  const int first = *mainProgram;
  pressAndHear({"Return"}, {"TAVU is restarting."});
  ASSERT_TRUE(launcher.waitForFinished(STEP_MS));
  EXPECT_EQ(launcher.exitCode(), 0);
  EXPECT_FALSE(QFile::exists(settingsFile));

  // The new viewer, started by a launcher of its own.
  const QByteArray ours = "ZLT_SPEECH_WAV_DIR=" + wavFolder.path().toLocal8Bit();
  ASSERT_TRUE(waitUntil([&] { return (mainProgram = processNamed("TavuViewerMain", first, ours)).has_value(); }));
  ASSERT_TRUE(waitUntil([&] { return spokenTexts().count("Welcome to TAVU.") == 2; }));
  const xcb_window_t frame = frameOf(*mainProgram);
  ASSERT_NE(frame, 0u);
  focus(frame);
  pressAndHear({"alt+F4"}, {"Good bye!"});
  ASSERT_TRUE(waitUntil([&] { return !processNamed("TavuViewerMain", first, ours).has_value(); }));
  mainProgram.reset();
  EXPECT_THAT(readAll(settingsFile).toStdString(), testing::HasSubstr("PointerSize = 10\r\n"));
}

// Speech off and on again, the speech settings with their test sentence,
// a faster voice heard shorter, Cancel, and the history.
TEST_F(ViewerProgram, SpeechCommandsMuteTestAVoiceRestoreItAndShowTheHistory) {
  const xcb_window_t frame = startOnMap();
  ASSERT_NE(frame, 0u);
  const QString test = "This is a test for voice: ";
  pressAndHear({"ctrl+alt+s", "ctrl+alt+s", "alt+s"}, {"menu: Speech"});
  pressAndHear({"Escape", "Escape", "ctrl+shift+s"}, {"Combo Box Speech Voice Selected"});
  const std::optional<Utterance> slow = [&] {
    pressAndHear({"t"}, {});
    std::optional<Utterance> found;
    waitUntil([&] {
      for (const Utterance& utterance : utterancesIn(wavFolder.path()))
        if (utterance.text.startsWith(test)) found = utterance;
      return found.has_value();
    });
    return found;
  }();
  ASSERT_TRUE(slow);
  pressAndHear({"Tab"}, {"Speech Speed: 200"});
  pressAndHear({"4", "0", "0", "Tab", "Tab", "t"}, {"Button: OK", slow->text});
  const QList<Utterance> all = utterancesIn(wavFolder.path());
  const Utterance fast =
      *std::find_if(all.rbegin(), all.rend(), [&](const Utterance& each) { return each.text == slow->text; });
  ASSERT_NE(fast.wavPath, slow->wavPath);
  const std::optional<SoundStatistics> slowSound = soxStatistics(slow->wavPath);
  const std::optional<SoundStatistics> fastSound = soxStatistics(fast.wavPath);
  ASSERT_TRUE(slowSound && fastSound);
  EXPECT_LT(fastSound->lengthSeconds, slowSound->lengthSeconds * 0.8);
  pressAndHear({"Escape"}, {"Voice set to: " + slow->text.mid(test.size())});
  focus(frame);
  pressAndHear({"F2"}, {"text overview"});
  EXPECT_TRUE(waitUntil([&] {
    return std::ranges::any_of(spokenTexts(), [](const QString& text) {
      return text.startsWith("text overview") && text.contains("\nmenu: Speech\n");
    });
  })) << spokenTexts().join(" | ").toStdString();
  pressAndHear({"Escape"}, {});
  focus(frame);
  pressAndHear({"ctrl+alt+s"}, {});
  exitByKeys(frame);
  const std::string stored = readAll(settingsFile).toStdString();
  EXPECT_THAT(stored, testing::HasSubstr("StartWithSpeech = off\r\n"));
  EXPECT_THAT(stored, testing::HasSubstr("SpeechSpeed = 200\r\n"));
}

TEST_F(ViewerProgram, CtrlPAndReturnPrintTheDrawingWithItsBarcodeOnACupsQueue) {
  if (!PdfQueue::usable()) GTEST_SKIP() << "needs root and CUPS with cups-pdf (tools/install-deps)";
  PdfQueue queue;
  ASSERT_TRUE(queue.add());
  X11Display display;
  ASSERT_TRUE(display.connected());
  const xcb_window_t frame =
      startPrintingTo(queue.name, sourceFolder() + "/data/samples/map.svg", "Document loaded. Title: Town map");
  ASSERT_NE(frame, 0u);
  ASSERT_EQ(QProcess::execute("xdotool", {"key", "ctrl+p"}), 0);
  ASSERT_TRUE(waitUntil([&] { return QProcess::execute("xdotool", {"search", "--name", "^Print$"}) == 0; }));
  ASSERT_EQ(QProcess::execute("xdotool", {"key", "--delay", "200", "Return"}), 0);

  const std::optional<QString> printed = queue.printedFile();
  ASSERT_TRUE(printed);
  const std::vector<QImage> pages = rasterise(*printed);
  ASSERT_EQ(pages.size(), 1u);
  // Letter at one pixel per dot; CUPS turns the landscape page a quarter
  // counter-clockwise onto the portrait sheet, so dot (x, y) of the page
  // lies at (y, 219 - x). Index 1 has the code 0, 1, 2, whose dots stand at
  // x 72 + 36 v points on the strip's middle line, 21.6.
  ASSERT_EQ(pages.front().size(), QSize(170, 220));
  for (const int slot : {0, 1, 2}) {
    const int x = qRound((72 + 36 * slot) / 3.6), y = qRound(21.6 / 3.6);
    EXPECT_LT(qGray(pages.front().pixel(y, 219 - x)), 64) << slot;
    EXPECT_GT(qGray(pages.front().pixel(y, 219 - x - 3)), 192) << "a dot beside slot " << slot;
  }
  const QString library = QString::fromUtf8(readAll(QDir::homePath() + "/TAVU/default.tavu"));
  EXPECT_EQ(library.count("<BarcodeData"), 1) << library.toStdString();
  EXPECT_TRUE(library.contains("index=\"1\"")) << library.toStdString();

  display.requestClose(frame);
  ASSERT_TRUE(launcher.waitForFinished(STEP_MS));
  mainProgram.reset();
}

// Maps the drawing's units to the screen by a filled rectangle that shows
// as an area of one colour: its inside in the drawing, and on the screen.
class ScreenMapping {
 public:
  ScreenMapping(const QRectF& inDrawing, const QRect& onScreen)
      : origin(inDrawing.topLeft()), at(onScreen.topLeft()), scale(onScreen.width() / inDrawing.width()) {}
  QPoint operator()(const QPointF& point) const { return (at + (point - origin) * scale).toPoint(); }

 private:
  QPointF origin, at;
  double scale;
};

// F3, Down through the titles, Return, then touches that are led to the
// element: a group found by a touch on its rectangle, a leaf by one on
// itself. Then the elements list on the document level, walked with Enter,
// type-ahead and Backspace.
TEST_F(ViewerProgram, FindElementLeadsTouchesToTheChosenElementAndTheElementsListWalksTheTree) {
  X11Display display;
  ASSERT_TRUE(display.connected());
  const xcb_window_t frame = startFocused(sourceFolder() + "/data/samples/map.svg", "Document loaded. Title: Town map");
  ASSERT_NE(frame, 0u);
  // The school's rectangle, stroke 6 wide, inside its outline.
  const QRect school = areaOfColour(display.screenshot(), qRgb(0xff, 0xd2, 0x7f));
  ASSERT_GT(school.width(), 100);
  const ScreenMapping map(QRectF(723, 63, 314, 254), school);

  EXPECT_TRUE(keysGive({"shift+e"}, {"List of Graphics elements.", "List of Graphics elements.selected element: svg. Town map. "}));
  EXPECT_TRUE(keysGive({"Return"}, {"opening children", "parent element"}));
  EXPECT_TRUE(keysGive({"s"}, {"group. School. school"}));
  EXPECT_TRUE(keysGive({"Return"}, {"opening children", "parent element"}));
  EXPECT_TRUE(keysGive({"BackSpace"}, {"opening parent element", "group. School. school"}));
  EXPECT_TRUE(keysGive({"Escape"}, {}));
  ASSERT_EQ(QProcess::execute("xdotool", {"windowfocus", "--sync", QString::number(frame)}), 0);

  EXPECT_TRUE(keysGive({"F3"}, {"List: list of elements,selected: none"}));
  EXPECT_TRUE(keysGive({"Down", "Down", "Down"}, {"River", "Main street", "Park"}));
  EXPECT_TRUE(keysGive({"Down", "Down", "Down", "Down"}, {"Pond", "Oak tree", "Pine tree", "School"}));
  EXPECT_TRUE(keysGive({"Return"}, {"Finding Element: School. Press space to finish."}));
  EXPECT_TRUE(clickGives(map({400, 190}), {"right"}));
  EXPECT_TRUE(clickGives(map({880, 600}), {"up"}));
  EXPECT_TRUE(clickGives(school.center(), {"found: School"}));

  EXPECT_TRUE(keysGive({"F3"}, {"List: list of elements,selected: none"}));
  EXPECT_TRUE(keysGive({"Down", "Down", "Down", "Down", "Down"}, {"Oak tree"}));
  EXPECT_TRUE(keysGive({"Return"}, {"Finding Element: Oak tree. Press space to finish."}));
  EXPECT_TRUE(clickGives(map({580, 250}), {"up"}));    // the pine tree below it
  EXPECT_TRUE(clickGives(map({800, 120}), {"left"}));  // the school
  EXPECT_TRUE(clickGives(map({570, 120}), {"found: Oak tree"}));
  EXPECT_TRUE(keysGive({"space"}, {"Selection mode"}));
  EXPECT_TRUE(clickGives(school.center(), {"School"}));
}

// On the form sample: a touch on the name field opens the form dialog, the
// typed text goes into the drawing, the close box changes nothing, and the
// catalogue learns nothing of the drawing.
TEST_F(ViewerProgram, ATouchedFormFieldTakesTheTypedTextAndTheCloseBoxLeavesIt) {
  X11Display display;
  ASSERT_TRUE(display.connected());
  const QString catalogue = stageFolder() + "/lib/locale/locale_en_US.txt";
  const xcb_window_t frame = startFocused(sourceFolder() + "/data/samples/form.svg", "Document loaded. Title: Library card");
  ASSERT_NE(frame, 0u);
  // The name field's rectangle inside its stroke: the higher of the two
  // largest grey areas (the window's grey may show too).
  QList<QRect> greys = areasOfColour(display.screenshot(), qRgb(0xee, 0xee, 0xee));
  greys.erase(std::remove_if(greys.begin(), greys.end(), [](const QRect& r) { return r.width() < 100 || r.height() > r.width() / 4; }), greys.end());
  ASSERT_GE(greys.size(), 2);
  const QRect name = greys[0].top() < greys[1].top() ? greys[0] : greys[1];
  const ScreenMapping map(QRectF(332, 302, 656, 76), name);
  const QPoint nameField = map({365, 345});  // on its first letter

  EXPECT_TRUE(clickGives(nameField, {"form field: your name"}));
  const qsizetype before = spokenTexts().size();
  ASSERT_EQ(QProcess::execute("xdotool", {"type", "--delay", "100", "Ann"}), 0);
  EXPECT_TRUE(heardAfter(before, {"a", "n", "n"}));  // as the server says letters
  ASSERT_EQ(QProcess::execute("xdotool", {"key", "Return"}), 0);
  ASSERT_EQ(QProcess::execute("xdotool", {"windowfocus", "--sync", QString::number(frame)}), 0);
  EXPECT_TRUE(clickGives(nameField, {"form field: Ann"}));

  // The dialog's close box, as a window manager sends it.
  QProcess search;
  search.start("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^Fill Form$"});
  ASSERT_TRUE(search.waitForFinished(STEP_MS));
  const QStringList dialogs = QString::fromUtf8(search.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(dialogs.size(), 1);
  ASSERT_EQ(QProcess::execute("xdotool", {"type", "--delay", "100", "Bob"}), 0);
  display.requestClose(xcb_window_t(dialogs.front().toULong()));
  ASSERT_TRUE(waitUntil([&] { return QProcess::execute("xdotool", {"search", "--onlyvisible", "--name", "^Fill Form$"}) != 0; }));
  ASSERT_EQ(QProcess::execute("xdotool", {"windowfocus", "--sync", QString::number(frame)}), 0);
  const qsizetype beforeLast = spokenTexts().size();
  EXPECT_TRUE(clickGives(nameField, {"form field: Ann"}));
  EXPECT_FALSE(spokenTexts().mid(beforeLast).join(u'|').contains("Bob"));
  ASSERT_EQ(QProcess::execute("xdotool", {"key", "Escape"}), 0);

  ASSERT_EQ(QProcess::execute("xdotool", {"windowfocus", "--sync", QString::number(frame)}), 0);
  EXPECT_TRUE(keysGive({"alt+F4"}, {"Good bye!"}));
  ASSERT_TRUE(launcher.waitForFinished(STEP_MS));
  mainProgram.reset();
  const QByteArray catalogueAfter = readAll(catalogue);
  for (const char* text : {"your name", "Ann", "Bob", "Library card"}) EXPECT_FALSE(catalogueAfter.contains(text)) << text;
}

// Opening drawings in each file dialog, the Recent submenu, the frame's
// bounds and states, and the help page.
const QByteArray UNTITLED_DRAWING =
    "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'><rect width='50' height='50'/></svg>";

class ViewerFiles : public ViewerProgram {
 protected:
  static QString sample(const QString& name) { return canonicalPath(sourceFolder() + "/data/samples/" + name); }
  void writeSettings(const QString& lines) { writeFile(settingsFile, lines.toUtf8()); }
  // The viewer on the town map, up and focused.
  void startViewer(const QString& launcherPath = stageFolder() + "/TavuViewer", const QProcessEnvironment& extra = {}) {
    frame = startOnMap(launcherPath, extra);
    ASSERT_NE(frame, 0u);
  }
  // Waits until a window of that title shows.
  static void waitForWindowNamed(const QString& title) {
    QProcess search;
    search.start("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^" + title + "$"});
    ASSERT_TRUE(search.waitForFinished(STEP_MS)) << title.toStdString();
  }
  // Waits until the viewer's frame has the bounds; it may be a new window.
  void waitForFrameAt(const QRect& bounds) {
    launcher::MainFrameFinder finder;
    X11Display display;
    EXPECT_TRUE(waitUntil([&] {
      for (const xcb_window_t window : finder.viewableWindowsOf(*mainProgram))
        if (display.windowClassOf(window) == launcher::MainFrameFinder::MAIN_FRAME_CLASS &&
            display.geometryOf(window) == bounds) {
          frame = window;
          return true;
        }
      return false;
    })) << "frame at " << display.geometryOf(frame).x() << ", " << display.geometryOf(frame).y() << " size "
        << display.geometryOf(frame).width() << " x " << display.geometryOf(frame).height();
    focus(frame);
  }
  static void type(const QString& text) {
    ASSERT_EQ(QProcess::execute("xdotool", {"type", "--delay", "30", text}), 0);
  }
  // Waits until the viewer shows no window but its frame: keys for the
  // frame would not reach it while a modal dialog is still up.
  void waitForDialogsClosed() {
    EXPECT_TRUE(waitUntil([&] {
      QProcess search;
      search.start("xdotool", {"search", "--onlyvisible", "--pid", QString::number(*mainProgram)});
      return search.waitForFinished(STEP_MS) && search.readAllStandardOutput().trimmed().split('\n').size() == 1;
    }));
  }
  QByteArray exitAndReadSettings() {
    exitByKeys(frame);
    return readAll(settingsFile);
  }

  QTemporaryDir drawings;
  const QString folder = canonicalPath(drawings.path());
  xcb_window_t frame = 0;
};

TEST_F(ViewerFiles, TheOwnChooserSpeaksItsFolderAndEntriesAndOpensTheDrawingChosen) {
  writeFile(folder + "/maps/keep.txt", "x");
  writeFile(folder + "/flower.svg", readAll(sample("flower.svg")));
  writeFile(folder + "/notes.txt", "x");
  writeFile(folder + "/zoo.svg", UNTITLED_DRAWING);
  writeSettings("FileDialogMode = \"TAVU\"\nLastOpenFolder = \"" + folder + "\"\n");
  startViewer();
  pressAndHear({"ctrl+o"}, {"Dialog File Open", "Current Directory: " + folder});
  pressAndHear({"Tab", "Down"}, {".."});
  pressAndHear({"Down"}, {"maps/"});
  pressAndHear({"Down"}, {"flower.svg"});
  pressAndHear({"Down"}, {"zoo.svg"});
  pressAndHear({"Home"}, {".."});
  pressAndHear({"f", "l"}, {"flower.svg"});
  pressAndHear({"Return"}, {"Document loaded. Title: Parts of a flower"});
  const std::string settings = exitAndReadSettings().toStdString();
  EXPECT_THAT(settings, testing::HasSubstr("LastOpenFolder = \"" + folder.toStdString() + "\""));
  EXPECT_THAT(settings, testing::HasSubstr("RecentFiles = \"" + (folder + "/flower.svg," + sample("map.svg")).toStdString()));
}

TEST_F(ViewerFiles, QtsChooserOpensAFullPathTypedAndEscapeOpensNothing) {
  writeFile(folder + "/flower.svg", readAll(sample("flower.svg")));
  writeFile(folder + "/zoo.svg", UNTITLED_DRAWING);
  writeSettings("FileDialogMode = \"Qt\"\n");
  startViewer();
  pressAndHear({"ctrl+o"}, {});
  waitForWindowNamed("Open File");
  type(folder + "/flower.svg");
  pressAndHear({"Return"}, {"Document loaded. Title: Parts of a flower"});
  focus(frame);
  pressAndHear({"ctrl+o"}, {});
  waitForWindowNamed("Open File");
  type(folder + "/zoo.svg");
  // The first closes the name completer's list.
  pressAndHear({"Escape", "Escape"}, {});
  waitForDialogsClosed();
  const std::string settings = exitAndReadSettings().toStdString();
  EXPECT_THAT(settings, testing::HasSubstr("RecentFiles = \"" + (folder + "/flower.svg," + sample("map.svg")).toStdString()));
  EXPECT_THAT(settings, testing::Not(testing::HasSubstr("zoo.svg")));
  EXPECT_FALSE(spokenTexts().contains("Document loaded. No title."));
}

TEST_F(ViewerFiles, RecentSpeaksItsEntriesAndOpensTheOneChosen) {
  writeSettings("RecentFiles = \"" + sample("flower.svg") + "\"\n");
  startViewer();
  pressAndHear({"alt+f", "t"}, {"menu: File", "map.svg"});
  pressAndHear({"Down"}, {"flower.svg"});
  pressAndHear({"Return"}, {"Document loaded. Title: Parts of a flower"});
  exitAndReadSettings();
}

TEST_F(ViewerFiles, TheFrameAppearsAtItsStoredBoundsAndKeepsThemThroughAMaximiseAndRestore) {
  writeSettings(
      "FrameScreenX = 100\nFrameScreenY = 80\nFrameWidth = 640\nFrameHeight = 480\nFrameMaximized = off\n"
      "AccessibilityMode = off\n");
  startViewer();
  X11Display display;
  EXPECT_EQ(display.geometryOf(frame), QRect(100, 80, 640, 480));
  EXPECT_FALSE(display.isUndecorated(frame));
  ASSERT_EQ(QProcess::execute("xdotool", {"key", "--delay", "100", "alt+w", "x"}), 0);
  waitForFrameAt(QRect(QPoint(0, 0), display.screenSize()));
  EXPECT_TRUE(display.isUndecorated(frame));
  ASSERT_EQ(QProcess::execute("xdotool", {"key", "--delay", "100", "alt+w", "r"}), 0);
  waitForFrameAt(QRect(100, 80, 640, 480));
  EXPECT_FALSE(display.isUndecorated(frame));
  const std::string settings = exitAndReadSettings().toStdString();
  for (const char* line : {"FrameScreenX = 100\r\n", "FrameScreenY = 80\r\n", "FrameWidth = 640\r\n", "FrameHeight = 480\r\n"})
    EXPECT_THAT(settings, testing::HasSubstr(line));
  EXPECT_THAT(settings, testing::ContainsRegex("FrameMaximized = (off|false)"));
}

TEST_F(ViewerFiles, AMaximizedFrameCoversTheScreenWithoutDecorationAndKeepsItsClass) {
  writeSettings("FrameMaximized = on\n");
  startViewer();
  X11Display display;
  EXPECT_EQ(display.geometryOf(frame), QRect(QPoint(0, 0), display.screenSize()));
  EXPECT_TRUE(display.isUndecorated(frame));
  EXPECT_EQ(display.windowClassOf(frame), "com.norvane.kesto.Main$AFrame");
  exitAndReadSettings();
}

TEST_F(ViewerFiles, F1OpensTheEnglishHelpPageThroughTheDesktopsHandler) {
  const QString opened = folder + "/opened.txt";
  writeScript(folder + "/bin/xdg-open", "echo \"$1\" >> '" + opened + "'");
  QProcessEnvironment path;
  path.insert("PATH", folder + "/bin:" + qEnvironmentVariable("PATH"));
  startViewer(stageFolder() + "/TavuViewer", path);
  ASSERT_EQ(QProcess::execute("xdotool", {"key", "F1"}), 0);
  const QString page =
      QUrl::fromLocalFile(canonicalPath(stageFolder() + "/doc/ViewerOnlineHelp/en_US/index.html")).toString();
  EXPECT_TRUE(waitUntil([&] { return QString::fromUtf8(readAll(opened)).split(u'\n').contains(page); }))
      << readAll(opened).toStdString() << " instead of " << page.toStdString();
  exitAndReadSettings();
}

TEST_F(ViewerFiles, AMissingHelpPageIsReportedInAMessageBox) {
  // A copy of the programs without their help pages.
  const QString copy = folder + "/viewer";
  ASSERT_TRUE(QDir().mkpath(copy));
  ASSERT_EQ(QProcess::execute("cp", {"-a", stageFolder() + "/TavuViewer", stageFolder() + "/lib", copy}), 0);
  startViewer(copy + "/TavuViewer");
  pressAndHear({"F1"}, {"unable to load:" + copy + "/doc/ViewerOnlineHelp/en_US/index.html"});
  ASSERT_EQ(QProcess::execute("xdotool", {"key", "Return"}), 0);
  waitForDialogsClosed();
  exitAndReadSettings();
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

// The viewer on the view sample, written into a folder of the test's own.
class ViewOfSample : public ViewerProgram {
 protected:
  xcb_window_t startOnViewSample() {
    const QString file = folder.filePath("view.svg");
    writeFile(file, VIEW_SAMPLE);
    return startFocused(file, "Document loaded. Title: View sample");
  }
  QTemporaryDir folder;
};

// The area shown in that colour once it differs from before.
QRect changedArea(X11Display& display, QRgb colour, const QRect& before) {
  QRect now;
  (void)QTest::qWaitFor([&] { return (now = areaOfColour(display.screenshot(), colour)) != before; }, STEP_MS);
  return now;
}

// Where a point lies after zooming by factor about centre.
QPointF zoomedAbout(const QPointF& point, const QPointF& centre, double factor) {
  return centre + (point - centre) * factor;
}

TEST_F(ViewOfSample, ZoomPanAndFitMoveTheDrawingOnTheScreenAsTheySay) {
  X11Display display;
  ASSERT_TRUE(display.connected());
  ASSERT_NE(startOnViewSample(), 0u);
  const QRect school = areaOfColour(display.screenshot(), SCHOOL), tree = areaOfColour(display.screenshot(), TREE);
  ASSERT_GT(school.width(), 50);

  // PgUp: the zoom step of 1.2 about one centre, the same for both shapes.
  ASSERT_TRUE(keysGive({"Prior"}, {"Zooming In"}));
  const QRect zoomedSchool = changedArea(display, SCHOOL, school);
  const QRect zoomedTree = areaOfColour(display.screenshot(), TREE);
  EXPECT_NEAR(zoomedSchool.width(), school.width() * 1.2, 3);
  EXPECT_NEAR(zoomedSchool.height(), school.height() * 1.2, 3);
  const QPointF centre = (QPointF(zoomedSchool.center()) - 1.2 * QPointF(school.center())) / (1 - 1.2);
  EXPECT_LT((zoomedAbout(tree.center(), centre, 1.2) - QPointF(zoomedTree.center())).manhattanLength(), 4);
  EXPECT_TRUE(display.screenshot().rect().contains(centre.toPoint()));
  // PgDn: back again.
  ASSERT_TRUE(keysGive({"Next"}, {"Zooming out"}));
  const QRect back = changedArea(display, SCHOOL, zoomedSchool);
  EXPECT_LT((back.center() - school.center()).manhattanLength(), 3);
  EXPECT_NEAR(back.width(), school.width(), 2);

  // Ctrl+Left: the drawing moves left by a fifth of the view.
  ASSERT_TRUE(keysGive({"ctrl+Left"}, {"Panning left"}));
  const QRect panned = changedArea(display, SCHOOL, back);
  EXPECT_LT(panned.center().x(), back.center().x() - 50);
  EXPECT_NEAR(panned.center().y(), back.center().y(), 1);
  EXPECT_NEAR(panned.width(), back.width(), 1);

  // Ctrl+Shift+PgUp: nothing selected yet; then the touched shape fills
  // the window's width (it is wider than the view's aspect).
  ASSERT_TRUE(keysGive({"ctrl+shift+Prior"}, {"Nothing is selected"}));
  ASSERT_TRUE(clickGives(panned.center(), {"School"}));
  ASSERT_TRUE(keysGive({"ctrl+shift+Prior"}, {"Fit selection to window"}));
  const QRect fitted = changedArea(display, SCHOOL, panned);
  EXPECT_NEAR(double(fitted.width()) / school.width(), 1100.0 / 300, 0.15);

  // The accessible zoom rectangle around the school, on the whole view.
  ASSERT_TRUE(keysGive({"ctrl+Prior"}, {"Fit to window"}));
  const QRect whole = changedArea(display, SCHOOL, fitted);
  const ScreenMap map(whole, changedArea(display, TREE, QRect()));
  ASSERT_TRUE(keysGive({"shift+Prior"}, {"Zoom Rectangle. Select 2 corners of rectangle to zoom in."}));
  ASSERT_TRUE(clickGives(map.at({580, 80}), {"Press SPACE to confirm"}));
  ASSERT_TRUE(keysGive({"space"}, {}));
  ASSERT_TRUE(clickGives(map.at({920, 320}), {"Press SPACE to confirm"}));
  ASSERT_TRUE(keysGive({"space"}, {"rectangle selected."}));
  // 340 units across now fill what 1100 filled.
  const QRect zoomed = changedArea(display, SCHOOL, whole);
  EXPECT_NEAR(double(zoomed.width()) / whole.width(), 1100.0 / 340, 0.15);
  ASSERT_TRUE(clickGives(zoomed.center(), {"School"}));
}

TEST_F(ViewOfSample, SelectTextByTwoClicksAndSaySelection) {
  X11Display display;
  ASSERT_TRUE(display.connected());
  ASSERT_NE(startOnViewSample(), 0u);
  const QImage shown = display.screenshot();
  const ScreenMap map(areaOfColour(shown, SCHOOL), areaOfColour(shown, TREE));
  ASSERT_TRUE(keysGive({"ctrl+t"}, {"Click upper left corner of rectangle to select items."}));
  ASSERT_TRUE(clickGives(map.at({60, 60}), {"Click bottom right corner of rectangle to select items."}));
  ASSERT_TRUE(clickGives(map.at({500, 340}), {"elements selected: 2"}));
  ASSERT_TRUE(keysGive({"ctrl+d"}, {"Selected nodes count: 2.  node1: text: North . node2: text: South ."}));
}

TEST_F(ViewerProgram, PagesAreSteppedThroughAndChosenInASpeakingChoice) {
  X11Display display;
  ASSERT_TRUE(display.connected());
  ASSERT_NE(startFocused(sourceFolder() + "/data/samples/pages.htm", "Document loaded. Title: Town map"), 0u);
  // View menu: Up wraps to Go To Page..., then the disabled Previous
  // Page, then Next Page.
  ASSERT_TRUE(keysGive({"alt+v", "Up", "Up", "Up", "Return"}, {"Document loaded. Title: Parts of a flower"}));
  ASSERT_TRUE(keysGive({"alt+v", "Up", "Return"}, {"Combo Box Select page to jump to Selected 2"}));
  ASSERT_TRUE(keysGive({"Up"}, {"1"}));
  ASSERT_TRUE(keysGive({"Return"}, {"Document loaded. Title: Town map"}));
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
