// The medium's setup as a user runs it under Xvfb, below the test seam's
// root: the licence to accept, the installation with its messages, the
// installed files, menu entries and file types, the log, the first set-up
// page handed to the URL handler, and the installed viewer speaking.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "setup/DesktopEntries.h"
#include "setup/InstallFolders.h"
#include "tests/main/X11Display.h"
#include "tests/setup/AccessibleWidgets.h"
#include "tests/setup/DesktopFileValidation.h"
#include "tests/support/SpeechServerProcess.h"
#include "tests/support/TestFiles.h"

namespace tavu::test {
namespace {

using namespace std::chrono_literals;
using setup::InstallFolders;

// A generous bound for a step on a loaded machine.
constexpr int STEP_MS = 60000;

const QString MAIN_WINDOW = QStringLiteral("TAVU installation");
const QString ALERT = QStringLiteral("Alert!");
const QString START = QStringLiteral("Start Installation");
const QString ACCEPT = QStringLiteral("I accept license terms");
const QString FINISHED =
    QStringLiteral("TAVU Viewer Installation has finished.\n---\nInstallation program will be closed now.");

template <typename Condition>
bool waitUntil(Condition condition) {
  return QTest::qWaitFor(condition, STEP_MS);
}

QString xdotool(const QStringList& arguments) {
  QProcess process;
  process.start(QStringLiteral("xdotool"), arguments);
  process.waitForFinished(STEP_MS);
  return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

void click(const QRect& area) {
  xdotool({"mousemove", QString::number(area.center().x()), QString::number(area.center().y()), "click", "1"});
}

class SetupProgram : public testing::Test {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
      GTEST_SKIP() << "needs a display and a session bus (xvfb-run -a dbus-run-session)";
    writeScript(standIns + "/xdg-open", "printf '%s\\n' \"$@\" >> '" + openedFile + "'");
  }
  void TearDown() override {
    if (setup.state() != QProcess::NotRunning) {
      setup.kill();
      setup.waitForFinished();
    }
  }

  // A medium of its own: the built one's setup, and what else is given.
  QString copyOfMedium(bool withProgram) {
    const QString medium = scratch.filePath("medium");
    EXPECT_TRUE(QDir().mkpath(medium));
    EXPECT_TRUE(QFile::copy(QStringLiteral(TAVU_MEDIUM_PATH "/setup"), medium + "/setup"));
    QFile::setPermissions(medium + "/setup", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (withProgram) {
      EXPECT_EQ(QProcess::execute("cp", {"-a", TAVU_MEDIUM_PATH "/program", TAVU_MEDIUM_PATH "/extra", medium}), 0);
    }
    return medium;
  }

  QProcessEnvironment setupEnvironment(bool withDesktopTools) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    environment.insert(QStringLiteral("TAVU_SETUP_ROOT"), root);
    const QString path = environment.value(QStringLiteral("PATH"));
    environment.insert(QStringLiteral("PATH"), withDesktopTools ? standIns + ":" + path : standIns);
    return environment;
  }

  // The folders that setup of medium forms.
  InstallFolders foldersOf(const QString& medium) const {
    return InstallFolders::form(setupEnvironment(true), geteuid() == 0, medium);
  }

  void startSetup(const QString& medium, bool withDesktopTools = true) {
    setup.setProcessEnvironment(setupEnvironment(withDesktopTools));
    setup.setProcessChannelMode(QProcess::ForwardedChannels);
    setup.start(medium + "/setup", {});
    ASSERT_TRUE(setup.waitForStarted());
  }

  AccessibleWidget widget(const QString& window, const QString& name) {
    return accessibility.find(int(setup.processId()), window, name);
  }

  // Ticks the acceptance box and presses "Start Installation" with the
  // mouse, checking that the button waits for the box.
  void acceptAndStart() {
    ASSERT_TRUE(waitUntil([&] { return widget(MAIN_WINDOW, START).found; }));
    EXPECT_FALSE(widget(MAIN_WINDOW, START).enabled);
    click(widget(MAIN_WINDOW, ACCEPT).screenArea);
    ASSERT_TRUE(waitUntil([&] { return widget(MAIN_WINDOW, ACCEPT).checked; }));
    ASSERT_TRUE(waitUntil([&] { return widget(MAIN_WINDOW, START).enabled; }));
    click(widget(MAIN_WINDOW, START).screenArea);
  }

  // Reads every message that setup shows and confirms it with Return,
  // until setup ends; the messages in order.
  QStringList answerMessagesUntilEnd() {
    QStringList messages;
    const QString pid = QString::number(setup.processId());
    while (setup.state() != QProcess::NotRunning) {
      QString alert;
      if (!waitUntil([&] {
            alert = xdotool({"search", "--all", "--onlyvisible", "--pid", pid, "--name", "^Alert!$"});
            return !alert.isEmpty() || setup.state() == QProcess::NotRunning;
          }))
        break;
      if (alert.isEmpty()) break;
      alert = alert.section(u'\n', 0, 0);
      QStringList texts;
      waitUntil([&] { return !(texts = accessibility.textsOf(int(setup.processId()), ALERT)).isEmpty(); });
      messages.append(texts.join(u'\n'));
      xdotool({"windowfocus", "--sync", alert});
      xdotool({"key", "Return"});
      waitUntil([&] {
        return !xdotool({"search", "--all", "--onlyvisible", "--pid", pid, "--name", "^Alert!$"}).contains(alert);
      });
    }
    if (setup.state() != QProcess::NotRunning) {
      EXPECT_TRUE(setup.waitForFinished(STEP_MS));
    }
    return messages;
  }

  QString logText() const {
    return QString::fromUtf8(readAll(qEnvironmentVariable("XDG_STATE_HOME") + "/tavu/NorvaneTAVUSetup.log"));
  }

  QTemporaryDir scratch;
  const QString root = scratch.filePath("root");
  const QString standIns = scratch.filePath("bin");
  const QString openedFile = scratch.filePath("opened");
  AccessibleWidgets accessibility;
  QProcess setup;
};

TEST_F(SetupProgram, InstallsTheMediumWithMenuEntriesAndFileTypesAndTheInstalledViewerSpeaks) {
  const QString medium = QStringLiteral(TAVU_MEDIUM_PATH);
  const InstallFolders folders = foldersOf(medium);
  const QString mimeapps = root + folders.mimeConfigDir + "/mimeapps.list";
  writeFile(mimeapps, "[Default Applications]\ntext/plain=other-editor.desktop\nimage/svg+xml=other-viewer.desktop\n");

  startSetup(medium);
  acceptAndStart();
  EXPECT_EQ(answerMessagesUntilEnd().join(u'|').toStdString(), FINISHED.toStdString());
  EXPECT_EQ(setup.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(setup.exitCode(), 0);

  const QString installed = root + folders.viewerDir;
  for (const char* program : {"TavuViewer", "microtouch/MtCalibHid", "lib/TavuViewerMain"}) {
    EXPECT_TRUE(QFileInfo(installed + "/" + program).isExecutable()) << program;
    EXPECT_EQ(readAll(installed + "/" + program), readAll(medium + "/program/" + program)) << program;
  }
  EXPECT_EQ(readAll(installed + "/doc/TavuViewerLicense/en_us/license.txt"),
            readAll("/usr/share/common-licenses/GPL-3"));

  const QString applications = root + folders.applicationsDir;
  for (const char* entry : {"norvane-tavuviewer.desktop", "norvane-touchpadcalibration.desktop"})
    EXPECT_EQ(desktopFileErrors(applications + "/" + entry).toStdString(), "") << entry;
  EXPECT_THAT(readAll(applications + "/norvane-tavuviewer.desktop").toStdString(),
              testing::HasSubstr("\nExec=\"" + folders.viewerDir.toStdString() + "/TavuViewer\" %f\n"));
  EXPECT_EQ(desktopFileErrors(root + folders.directoriesDir + "/norvane-norvane.directory").toStdString(), "");
  EXPECT_EQ(readAll(root + folders.menusDir + "/norvane-norvane.menu"),
            setup::mergedMenuText({"norvane-tavuviewer.desktop", "norvane-touchpadcalibration.desktop"}).toUtf8());

  const QStringList mimeLines = QString::fromUtf8(readAll(mimeapps)).split(u'\n');
  EXPECT_THAT(mimeLines,
              testing::IsSupersetOf({"text/plain=other-editor.desktop", "image/svg+xml=norvane-tavuviewer.desktop",
                                     "image/svg+xml-compressed=norvane-tavuviewer.desktop"}));
  EXPECT_THAT(mimeLines, testing::Not(testing::Contains("image/svg+xml=other-viewer.desktop")));

  const QString page = QUrl::fromLocalFile(installed + "/doc/InitialSetup/en_us/index.html").toString();
  EXPECT_EQ(QString::fromUtf8(readAll(openedFile)).trimmed(), page);
  const QString log = logText();
  EXPECT_TRUE(log.startsWith("+++++++++BEGIN NORVANE TAVU Viewer INSTALLATION++++++++++++\n"))
      << log.left(200).toStdString();
  for (const QString& line : {"WorkingDir: " + medium + "\n", "SVGViewerDir: " + folders.viewerDir + "\n",
                              QString("SystemDir: /usr/bin\n"), QString("installProgram()\n"),
                              QString("installSpeech()\n"), "execProcess( " + medium + "/extra/SpeechDataSetup )\n",
                              QString(" process finished: 0\n"), "launching instructions:" + page + ":\n"})
    EXPECT_THAT(log.toStdString(), testing::HasSubstr(line.toStdString()));
  EXPECT_THAT(log.toStdString(), testing::ContainsRegex("\\(20[0-9][0-9]/[0-9]+/[0-9]+  [0-9]+:[0-9]+\\)\n"));
  EXPECT_THAT(log.toStdString(), testing::ContainsRegex("\nLinux version [^\n]+\n"));

  // The installed viewer, from the installed tree, on an installed sample.
  QTemporaryDir wavFolder;
  SpeechServerProcess::closeAllServers();
  QProcess viewer;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
  environment.insert(QStringLiteral("ZLT_SPEECH_WAV_DIR"), wavFolder.path());
  viewer.setProcessEnvironment(environment);
  viewer.setProcessChannelMode(QProcess::ForwardedChannels);
  viewer.start(installed + "/TavuViewer", {installed + "/samples/map.svg"});
  ASSERT_TRUE(viewer.waitForStarted());
  const std::optional<Utterance> loaded = waitForUtterance(wavFolder.path(), "Document loaded. Title: Town map", 60s);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(QFileInfo(QString("/proc/%1/exe").arg(loaded->serverProcessId)).symLinkTarget(),
            installed + "/lib/zlt_speech_srv");
  const std::optional<SoundStatistics> sound = soxStatistics(loaded->wavPath);
  ASSERT_TRUE(sound);
  EXPECT_GT(sound->lengthSeconds, 0.5);
  const QString frame = xdotool({"search", "--onlyvisible", "--class", "AFrame"}).section(u'\n', 0, 0);
  ASSERT_FALSE(frame.isEmpty());
  X11Display display;
  display.requestClose(frame.toUInt());
  EXPECT_TRUE(viewer.waitForFinished(STEP_MS));
  if (viewer.state() != QProcess::NotRunning) viewer.kill();
  SpeechServerProcess::closeAllServers();
}

TEST_F(SetupProgram, WithoutTheLicenceSaysSoAndEndsWithStatusOne) {
  const QString medium = copyOfMedium(false);
  startSetup(medium);
  const QStringList messages = answerMessagesUntilEnd();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages.front(), "TAVU Licence file not found! \n\n " + medium +
                                  "/program/doc/TavuViewerLicense/en_us/license.txt \n\n Setup will exit.");
  EXPECT_EQ(setup.exitCode(), 1);
  EXPECT_FALSE(QFileInfo::exists(root));
}

TEST_F(SetupProgram, FailingSpeechHelpersAreReportedAndAnEarlierReadOnlyCopyIsReplaced) {
  const QString medium = copyOfMedium(true);
  for (const char* helper : {"SpeechLibrarySetup", "SpeechDataSetup"}) {
    QFile::remove(medium + "/extra/" + helper);
    writeScript(medium + "/extra/" + helper, "exit 1");
  }
  const InstallFolders folders = foldersOf(medium);
  const QString installedViewer = root + folders.viewerDir + "/TavuViewer";
  writeFile(installedViewer, "an earlier launcher");
  QFile::setPermissions(installedViewer, QFileDevice::ReadOwner);

  // Neither xdg-mime nor update-desktop-database on the path.
  startSetup(medium, false);
  acceptAndStart();
  EXPECT_EQ(answerMessagesUntilEnd().join(u'|').toStdString(),
            QStringList({"failed to install speech support", FINISHED}).join(u'|').toStdString());
  EXPECT_EQ(setup.exitCode(), 0);
  EXPECT_EQ(readAll(installedViewer), readAll(medium + "/program/TavuViewer"));
  EXPECT_TRUE(QFileInfo(installedViewer).isExecutable());
  EXPECT_EQ(readAll(root + folders.mimeConfigDir + "/mimeapps.list"),
            "[Default Applications]\nimage/svg+xml=norvane-tavuviewer.desktop\n"
            "image/svg+xml-compressed=norvane-tavuviewer.desktop\n");
  const std::string log = logText().toStdString();
  EXPECT_THAT(log, testing::HasSubstr("destination file '" + installedViewer.toStdString() + "' already exists\n"));
  EXPECT_THAT(log, testing::HasSubstr(" process finished: 1\n"));
  EXPECT_THAT(log, testing::HasSubstr("execProcess( " + medium.toStdString() + "/extra/SpeechDataSetup )\n"));
}

}  // namespace
}  // namespace tavu::test
