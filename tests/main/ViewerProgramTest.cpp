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
  // The keys typed, then texts heard after them in this order, each
  // beginning as given.
  void pressAndHear(const QStringList& keys, const QStringList& heard) {
    const qsizetype before = spokenTexts().size();
    ASSERT_EQ(QProcess::execute("xdotool", QStringList{"key", "--delay", "100"} + keys), 0);
    EXPECT_TRUE(waitUntil([&] {
      const QStringList now = spokenTexts().mid(before);
      qsizetype at = 0;
      for (const QString& text : heard) {
        while (at < now.size() && !now.at(at).startsWith(text)) ++at;
        if (at++ >= now.size()) return false;
      }
      return true;
    })) << keys.join(' ').toStdString() << " gave: " << spokenTexts().mid(before).join(" | ").toStdString();
  }
  // The viewer on the sample map, its frame focused once the map is heard.
  xcb_window_t startOnMap() {
    startLauncher(sourceFolder() + "/data/samples/map.svg");
    EXPECT_TRUE(waitUntil(
        [&] { return (mainProgram = childNamed(launcher.processId(), "TavuViewerMain")).has_value(); }));
    if (!mainProgram) return 0;
    const xcb_window_t frame = frameOf(*mainProgram);
    EXPECT_TRUE(waitForUtterance(wavFolder.path(), "Document loaded. Title: Town map", 30s));
    focus(frame);
    return frame;
  }
  static xcb_window_t frameOf(int program) {
    launcher::MainFrameFinder finder;
    if (!waitUntil([&] { return finder.hasViewableWindowOf(program); })) return 0;
    return finder.viewableWindowsOf(program).front();
  }
  // Without a window manager a closed dialog leaves the focus nowhere.
  static void focus(xcb_window_t window) {
    ASSERT_EQ(QProcess::execute("xdotool", {"windowfocus", "--sync", QString::number(window)}), 0);
  }
  static void focusWindowNamed(const QString& title) {
    QProcess search;
    search.start("xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$"});
    ASSERT_TRUE(search.waitForFinished(STEP_MS));
    const QList<QByteArray> found = search.readAllStandardOutput().trimmed().split('\n');
    ASSERT_EQ(found.size(), 1);
    focus(found.front().toUInt());
  }
  // Alt+F4 on the frame, then the launcher's end.
  void exitByKeys(xcb_window_t frame) {
    focus(frame);
    ASSERT_EQ(QProcess::execute("xdotool", {"key", "alt+F4"}), 0);
    ASSERT_TRUE(launcher.waitForFinished(STEP_MS));
    EXPECT_EQ(launcher.exitCode(), 0);
    mainProgram.reset();
  }
  QStringList spokenTexts() const {
    QStringList texts;
    for (const Utterance& utterance : utterancesIn(wavFolder.path()))
      if (!utterance.text.isEmpty()) texts.append(utterance.text);
    return texts;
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

  // A file question: its name typed into the dialog of that title.
  const auto answer = [&](const QStringList& keys, const QString& title, const QString& name) {
    focus(frame);
    ASSERT_EQ(QProcess::execute("xdotool", QStringList{"key", "--delay", "100"} + keys), 0);
    ASSERT_TRUE(waitUntil([&] {
      return QProcess::execute("xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$"}) == 0;
    }));
    focusWindowNamed(title);
    ASSERT_EQ(QProcess::execute("xdotool", {"type", "--delay", "50", name}), 0);
    ASSERT_EQ(QProcess::execute("xdotool", {"key", "Return"}), 0);
    ASSERT_TRUE(waitUntil([&] {
      return QProcess::execute("xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$"}) != 0;
    }));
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
