// The real zlt_speech_srv of the stage folder, spoken to through its window
// and mapping as the speech library does, and as misbehaving peers would.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstring>
#include <thread>

#include "native/zlt_speech_protocol/MappedText.h"
#include "native/zlt_speech_protocol/SpeechProtocol.h"
#include "platform/SharedMapping.h"
#include "platform/Folders.h"
#include "tests/support/EnvironmentSetting.h"
#include "tests/support/OtherUser.h"
#include "tests/support/RawEndpoint.h"
#include "tests/support/SpeechServerProcess.h"
#include "tests/support/TestFiles.h"

namespace tavu::speech_server {
namespace {

using namespace speech_protocol;
using namespace std::chrono_literals;
using test::SpeechServerProcess;

class ServerProcessTest : public testing::Test {
 protected:
  void SetUp() override {
    QFile::remove(SpeechServerProcess::voiceSettingsPath());
    server = std::make_unique<SpeechServerProcess>(wavFolder.path());
    ASSERT_TRUE(server->waitUntilServing()) << server->output().toStdString();
  }

  int32_t send(uint32_t number, uint32_t wParam = 0) {
    return platform::sendMessage(server->address(), {number, wParam, 0}).value_or(-12345);
  }
  QByteArray settingsFile() const {
    return test::readAll(SpeechServerProcess::voiceSettingsPath());
  }

  QTemporaryDir wavFolder;
  std::unique_ptr<SpeechServerProcess> server;
};

TEST_F(ServerProcessTest, ListsEspeakNgsVoicesWithItsDefaultVoiceFirst) {
  EXPECT_GT(send(MSG_GETVOICECOUNT), 50);
  EXPECT_EQ(platform::SharedMapping::pathOf(MAPPING_NAME),
            qEnvironmentVariable("XDG_RUNTIME_DIR").toStdString() + "/tavu/ZLT_SPEECH.map");
  auto mapping = platform::SharedMapping::open(MAPPING_NAME, 1);
  ASSERT_TRUE(mapping);
  EXPECT_EQ(mapping->size(), SERVER_MAPPING_SIZE);
  EXPECT_EQ(send(MSG_GETVOICENAME, 0), 0);
  EXPECT_EQ(readMappedText(mapping->data(), mapping->size()), u"English (Great Britain)");
  writeMappedText(mapping->data(), mapping->size(), u"left over");
  EXPECT_EQ(send(MSG_GETVOICENAME, static_cast<uint32_t>(send(MSG_GETVOICECOUNT))), 0);
  EXPECT_EQ(readMappedText(mapping->data(), mapping->size()), u"");
}

TEST_F(ServerProcessTest, KeepsPitchSpeedAndVoiceInItsSettingsFile) {
  send(MSG_SETPITCH, 180);
  send(MSG_SETSPEED, 210);
  send(MSG_INIT_VOICE, 3);
  EXPECT_EQ(settingsFile(), "[voice]\npitch=180\nspeed=210\nindex=3\n");
  EXPECT_EQ(send(MSG_GETPITCH), 180);
  EXPECT_EQ(send(MSG_GETSPEED), 210);
  EXPECT_EQ(send(MSG_GETVOLUME), -1);
}

// The samples of a WAV file the server wrote.
std::vector<int16_t> samplesOf(const QString& wavPath) {
  const QByteArray bytes = test::readAll(wavPath).mid(44);
  std::vector<int16_t> samples(static_cast<size_t>(bytes.size()) / 2);
  std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
  return samples;
}

// How long and how loud an utterance is: the same text with the same
// settings comes out alike, though not sample for sample.
struct Sound {
  double samples = 0;
  double peak = 0;
};

Sound soundOf(const std::vector<int16_t>& samples) {
  Sound sound{double(samples.size()), 0};
  for (const int16_t sample : samples) sound.peak = std::max(sound.peak, std::abs(double(sample)));
  return sound;
}

MATCHER_P(IsAlike, other, "") { return std::abs(arg.samples - other.samples) <= other.samples * 0.05 &&
                                       std::abs(arg.peak - other.peak) <= other.peak * 0.1; }

// A stop resets the audio and nothing else: the next utterance keeps the
// voice and its settings, those set before the stop included.
TEST_F(ServerProcessTest, AStopKeepsTheVoiceAndItsSettingsForTheNextUtterance) {
  const auto mapping = platform::SharedMapping::open(MAPPING_NAME, 1);
  ASSERT_TRUE(mapping);
  const auto speak = [&] {
    const qsizetype before = test::utterancesIn(wavFolder.path()).size();
    writeMappedText(mapping->data(), mapping->size(), u"one two three four");
    EXPECT_TRUE(platform::postMessage(server->address(), {MSG_SAY, 0, 0}));
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    QList<test::Utterance> spoken;
    while ((spoken = test::utterancesIn(wavFolder.path())).size() <= before) {
      if (std::chrono::steady_clock::now() > deadline) return Sound();
      QThread::msleep(10);
    }
    return soundOf(samplesOf(spoken.back().wavPath));
  };
  const Sound first = speak();
  ASSERT_GT(first.samples, 1000);
  send(MSG_STOPSPEAKING);
  EXPECT_THAT(speak(), IsAlike(first));

  send(MSG_SETSPEED, 450);
  send(MSG_STOPSPEAKING);
  const Sound fast = speak();
  EXPECT_LT(fast.samples, first.samples * 2 / 3);
  send(MSG_STOPSPEAKING);
  EXPECT_THAT(speak(), IsAlike(fast));

  send(MSG_SETVOLUME, 0x20002000);
  send(MSG_STOPSPEAKING);
  const Sound quiet = speak();
  EXPECT_NEAR(quiet.samples, fast.samples, fast.samples * 0.05);
  EXPECT_LT(quiet.peak, fast.peak / 2);
  send(MSG_STOPSPEAKING);
  EXPECT_THAT(speak(), IsAlike(quiet));
}

TEST_F(ServerProcessTest, AnswersUnknownMessagesWithZeroAndGoesOn) {
  for (const uint32_t number : {0u, 7u, platform::WM_USER + 5, platform::WM_USER + 18, 0xFFFFFFFFu})
    EXPECT_EQ(send(number, 99), 0) << number;
  EXPECT_TRUE(test::isServing(server->address()));
}

// The window's own tests go through every kind of broken packet; here the
// program as a whole must take them and a client that vanishes.
TEST_F(ServerProcessTest, SurvivesBrokenPacketsAndClientsThatVanishMidRequest) {
  const int processId = server->processId();
  EXPECT_FALSE(test::answersPacket(WINDOW_CLASS, processId, {'x', 'y'}));
  EXPECT_FALSE(test::answersPacket(WINDOW_CLASS, processId, std::vector<char>(100000, 'z')));
  const pid_t child = fork();
  if (child == 0) {
    // A voice change takes a while: the client is gone before the answer.
    const std::vector<char> request = test::requestFrame(MSG_INIT_VOICE, 5);
    ::send(test::connectRaw(WINDOW_CLASS, processId), request.data(), request.size(), MSG_NOSIGNAL);
    _exit(0);
  }
  waitpid(child, nullptr, 0);
  EXPECT_TRUE(test::isServing(server->address()));
}

TEST_F(ServerProcessTest, AnotherUserReachesNeitherTheServerNorItsMapping) {
  const int processId = server->processId();
  const std::string mapping = platform::SharedMapping::pathOf(MAPPING_NAME);
  const auto stranger = test::runAsOtherUser([&] {
    const bool found = platform::findWindow(WINDOW_CLASS).has_value() || test::connectRaw(WINDOW_CLASS, processId) >= 0;
    const bool mapped = ::open(mapping.c_str(), O_RDWR) >= 0;
    return found || mapped ? 1 : 0;
  });
  if (!stranger) GTEST_SKIP() << "switching users needs root";
  EXPECT_EQ(*stranger, 0);
  // One that gets past the folders is turned away by the server.
  const auto intruder = test::runAsOtherUser(
      [&] { return test::answersPacket(WINDOW_CLASS, processId, test::requestFrame(MSG_SETPITCH, 77)) ? 1 : 0; },
      true);
  EXPECT_EQ(intruder, 0);
  EXPECT_EQ(send(MSG_GETPITCH), 200);
}

TEST_F(ServerProcessTest, LogsItsDialogsWithoutADisplayAndGoesOn) {
  EXPECT_EQ(send(MSG_DIALOG_ABOUT), 0);
  EXPECT_TRUE(test::isServing(server->address()));
  EXPECT_THAT(server->output().toStdString(), testing::HasSubstr("About: eSpeak NG"));
}

TEST_F(ServerProcessTest, ASecondServerClosesTheFirst) {
  SpeechServerProcess second(wavFolder.path());
  ASSERT_TRUE(second.waitUntilServing()) << second.output().toStdString();
  EXPECT_EQ(server->waitForExit(), 0);
  const auto window = platform::findWindow(WINDOW_CLASS);
  ASSERT_TRUE(window);
  EXPECT_EQ(window->processId, second.processId());
}

TEST_F(ServerProcessTest, AWmDestroyOfAPeerEndsTheServerCompletely) {
  ASSERT_TRUE(platform::postMessage(server->address(), {platform::WM_DESTROY, 0, 0}));
  EXPECT_EQ(server->waitForExit(), 0);
  EXPECT_FALSE(platform::findWindow(WINDOW_CLASS));
}

// The engine crashing, or an assertion failing: a line says which signal,
// a new server takes over, and the crashed one ends by the signal, so that
// a core dump is possible.
TEST(ServerProcessCrash, AFatalSignalIsRecordedAndRestartsTheServer) {
  // No core files from the test itself.
  const rlimit noCore{0, 0};
  ASSERT_EQ(setrlimit(RLIMIT_CORE, &noCore), 0);
  const struct {
    int number;
    const char* name;
  } fatalSignals[] = {{SIGSEGV, "SIGSEGV"}, {SIGABRT, "SIGABRT"}};
  for (const auto& each : fatalSignals) {
    SCOPED_TRACE(each.name);
    QTemporaryDir wavFolder;
    SpeechServerProcess server(wavFolder.path());
    ASSERT_TRUE(server.waitUntilServing()) << server.output().toStdString();
    ASSERT_EQ(kill(server.processId(), each.number), 0);
    EXPECT_EQ(server.waitForEndingSignal(), each.number);
    const auto restarted = SpeechServerProcess::waitForOtherServer(server.processId());
    ASSERT_TRUE(restarted) << server.output().toStdString();
    EXPECT_GT(platform::sendMessage(*restarted, {MSG_GETVOICECOUNT, 0, 0}).value_or(0), 50);
    EXPECT_THAT(server.output().toStdString(),
                testing::HasSubstr(std::string("zlt_speech_srv: fatal signal ") + each.name + ", restarting\n"));
  }
}

TEST(ServerProcessStart, EndsWithoutRestartWhenNoVoiceCanBeFound) {
  QTemporaryDir wavFolder, noData;
  // An espeak-ng data folder with nothing in it: the engine cannot start.
  ASSERT_TRUE(QDir().mkpath(noData.path() + "/espeak-ng-data"));
  SpeechServerProcess server(wavFolder.path(), {"ESPEAK_DATA_PATH=" + noData.path()});
  EXPECT_EQ(server.waitForExit(), 255);
  EXPECT_THAT(server.output().toStdString(), testing::HasSubstr("Unable to enumerate TTS voices"));
}

// Never a guessable name in /tmp, which another user could take first.
TEST(ServerProcessStart, WithoutXdgRuntimeDirItServesFromAPrivateFolderOfTheUsersCache) {
  const test::EnvironmentSetting noRuntime("XDG_RUNTIME_DIR", std::nullopt);
  // Another user's folder where the runtime folder once was.
  const std::string oldFallback = "/tmp/tavu-" + std::to_string(getuid());
  const auto planted = test::runAsOtherUser([&] { return mkdir(oldFallback.c_str(), 0700) == 0 ? 0 : 1; });
  QTemporaryDir wavFolder;
  SpeechServerProcess server(wavFolder.path());
  const bool serving = server.waitUntilServing();
  if (planted == 0) rmdir(oldFallback.c_str());
  ASSERT_TRUE(serving) << server.output().toStdString();
  const std::string runtime = platform::homeFolder() + "/.cache/tavu/runtime";
  EXPECT_EQ(platform::SharedMapping::pathOf(MAPPING_NAME), runtime + "/tavu/ZLT_SPEECH.map");
  EXPECT_TRUE(QFile::exists(QString::fromStdString(runtime + "/tavu/ZLT_SPEECH.map")));
  EXPECT_TRUE(QFile::exists(QString::fromStdString(runtime + "/tavu/ZLT_SPEECH/") + QString::number(server.processId()) +
                            ".sock"));
}

// The windows of the process whose titles match the pattern: the display is
// shared with other tests' servers.
QStringList displayWindows(int processId, const QString& pattern) {
  QProcess search;
  search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--pid"),
                                           QString::number(processId), QStringLiteral("--name"), pattern});
  search.waitForFinished();
  return QString::fromUtf8(search.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// The process's first window whose title matches, waiting for it; empty
// when none.
QString findDisplayWindow(int processId, const QString& pattern) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QStringList found = displayWindows(processId, pattern);
    if (!found.isEmpty()) return found.front();
    QThread::msleep(100);
  }
  return {};
}

TEST(ServerProcessStart, OnADisplayItsMessageDialogWaitsForAChoiceWhileRequestsAreServed) {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs a display (xvfb-run)";
  QTemporaryDir wavFolder, noData;
  ASSERT_TRUE(QDir().mkpath(noData.path() + "/espeak-ng-data"));
  SpeechServerProcess server(wavFolder.path(), {"QT_QPA_PLATFORM=xcb", "ESPEAK_DATA_PATH=" + noData.path()});
  const QString dialog = findDisplayWindow(server.processId(), QStringLiteral("Norvane Speech Server"));
  ASSERT_FALSE(dialog.isEmpty()) << server.output().toStdString();
  EXPECT_EQ(platform::sendMessage(server.address(), {MSG_GETVOICECOUNT, 0, 0}), 0);
  // Escape is not one of its choices. Sent to the dialog alone: a key typed
  // on the shared display could close another test's window.
  QProcess::execute(QStringLiteral("xdotool"),
                    {QStringLiteral("key"), QStringLiteral("--window"), dialog, QStringLiteral("Escape")});
  EXPECT_EQ(server.waitForExit(500ms), std::nullopt);
  // A newer server closes it, dialog and all.
  platform::postMessage(server.address(), {platform::WM_CLOSE, 0, 0});
  EXPECT_EQ(server.waitForExit(), 0);
}

}  // namespace
}  // namespace tavu::speech_server

namespace tavu::speech_server {
namespace {

// Each request used to nest one more serving loop until the stack ran out.
TEST(ServerProcessStart, OnADisplayOneDialogIsOpenAtATimeAndFurtherOnesAreLogged) {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs a display (xvfb-run)";
  QTemporaryDir wavFolder;
  SpeechServerProcess server(wavFolder.path(), {"QT_QPA_PLATFORM=xcb"});
  ASSERT_TRUE(server.waitUntilServing()) << server.output().toStdString();
  constexpr int REQUESTS = 3000;
  for (int i = 0; i < REQUESTS; ++i) ASSERT_TRUE(platform::postMessage(server.address(), {MSG_DIALOG_ABOUT, 0, 0}));
  const auto logged = [&] { return static_cast<int>(server.output().count(QStringLiteral("About: eSpeak NG"))); };
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (logged() < REQUESTS - 1 && server.waitForExit(20ms) == std::nullopt &&
         std::chrono::steady_clock::now() < deadline) {
  }
  EXPECT_EQ(logged(), REQUESTS - 1);
  ASSERT_TRUE(test::isServing(server.address())) << server.output().right(2000).toStdString();
  const QString dialog = findDisplayWindow(server.processId(), QStringLiteral("^About$"));
  EXPECT_FALSE(dialog.isEmpty());
  EXPECT_EQ(displayWindows(server.processId(), QStringLiteral("^About$")).size(), 1);
  platform::postMessage(server.address(), {platform::WM_CLOSE, 0, 0});
  EXPECT_EQ(server.waitForExit(), 0);
}

}  // namespace
}  // namespace tavu::speech_server
