#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <stdexcept>

#include "native/zlt_speech_protocol/MappedText.h"
#include "native/zlt_speech_protocol/SpeechProtocol.h"
#include "native/zlt_speech_srv/SpeechServer.h"
#include "platform/CodePage.h"
#include "platform/SharedMapping.h"
#include "tests/support/TestFiles.h"

namespace tavu::speech_server {
namespace {

using namespace speech_protocol;
using testing::ElementsAre;

class FakeEngine : public SpeechEngine {
 public:
  std::vector<VoiceRecord> table;
  std::vector<std::string> failingVoices;
  bool speakingFails = false;
  bool speakingThrows = false;
  std::vector<std::string> selected;
  std::vector<std::u16string> spoken;
  int stops = 0;

  std::vector<VoiceRecord> voices() override { return table; }
  bool selectVoice(const VoiceRecord& voice) override {
    selected.push_back(voice.modeName);
    return std::find(failingVoices.begin(), failingVoices.end(), voice.modeName) == failingVoices.end();
  }
  void releaseVoice() override { volume_ = 0xFFFFFFFF; }
  bool speak(std::u16string_view text) override {
    if (speakingThrows) throw std::runtime_error("engine fault");
    spoken.emplace_back(text);
    return !speakingFails;
  }
  void stop() override { ++stops; }
  void setPitch(uint16_t pitch) override { pitch_ = pitch; }
  uint16_t pitch() const override { return pitch_; }
  void setSpeed(int32_t speed) override { speed_ = speed; }
  int32_t speed() const override { return speed_; }
  void setVolume(uint32_t volume) override { volume_ = volume; }
  uint32_t volume() const override { return volume_; }
  std::string version() const override { return "Fake 1.0"; }

 private:
  uint16_t pitch_ = 0;
  int32_t speed_ = 0;
  uint32_t volume_ = 0xFFFFFFFF;
};

class FakeHost : public ServerHost {
 public:
  RestartChoice answer = RestartChoice::CLOSE_WITHOUT_RESTART;
  std::vector<std::string> asked;
  std::vector<std::string> shown;
  int restarts = 0;
  std::vector<int> exits;
  int destroyed = 0;

  RestartChoice askRestart(const std::string& message) override {
    asked.push_back(message);
    return answer;
  }
  void showInformation(const std::string& title, const std::string& text) override {
    shown.push_back(title + ": " + text);
  }
  void restart() override { ++restarts; }
  void exitProcess(int status) override { exits.push_back(status); }
  void destroyWindow() override { ++destroyed; }
};

class SpeechServerTest : public testing::Test {
 protected:
  SpeechServerTest() {
    engine.table = {{"Alpha", "a"}, {"Beta", "b"}, {"Gamma", "c"}};
  }

  void writeSettings(const QByteArray& text) { test::writeFile(QString::fromStdString(settingsPath), text); }
  QByteArray settingsFile() const { return test::readAll(QString::fromStdString(settingsPath)); }

  SpeechServer& start() {
    server = std::make_unique<SpeechServer>(host, engine, settingsPath);
    server->handle({platform::WM_CREATE, 0, 0});
    return *server;
  }
  int32_t send(uint32_t number, uint32_t wParam = 0) { return server->handle({number, wParam, 0}); }

  // The server's mapping, as a client sees it once the server made it.
  std::unique_ptr<platform::SharedMapping> clientMapping() { return platform::SharedMapping::open(MAPPING_NAME, 1); }

  // In the test's own home: other runs of the suite use the same names.
  const std::string settingsPath = qEnvironmentVariable("HOME").toStdString() + "/zlt_speech_srv_" +
                                   testing::UnitTest::GetInstance()->current_test_info()->name() + ".ini";
  FakeEngine engine;
  FakeHost host;
  std::unique_ptr<SpeechServer> server;

  void TearDown() override { QFile::remove(QString::fromStdString(settingsPath)); }
};

TEST_F(SpeechServerTest, StartsWithTheVoicePitchAndSpeedOfItsSettingsFile) {
  writeSettings("[voice]\npitch=120\nspeed=180\nindex=2\n");
  start();
  EXPECT_THAT(engine.selected, ElementsAre("Gamma"));
  EXPECT_EQ(send(MSG_GETVOICECOUNT), 3);
  EXPECT_EQ(send(MSG_GETPITCH), 120);
  EXPECT_EQ(send(MSG_GETSPEED), 180);
  EXPECT_EQ(send(MSG_GETVOLUME), -1);
  EXPECT_TRUE(host.asked.empty());
}

TEST_F(SpeechServerTest, AVoiceIndexNotBelowTheVoiceCountSelectsTheFirstVoice) {
  for (const char* index : {"3", "-1", "1000"}) {
    writeSettings(QByteArray("[voice]\nindex=") + index + "\n");
    engine.selected.clear();
    start();
    EXPECT_THAT(engine.selected, ElementsAre("Alpha")) << index;
  }
}

TEST_F(SpeechServerTest, NeverListsTruVoiceVoices) {
  engine.table = {{"TruVoice Male", "t1"}, {"Alpha", "a"}, {"a TruVoice", "t2"}, {"Beta", "b"}};
  start();
  auto mapping = clientMapping();
  ASSERT_TRUE(mapping);
  EXPECT_EQ(send(MSG_GETVOICECOUNT), 2);
  send(MSG_GETVOICENAME, 1);
  EXPECT_EQ(readMappedText(mapping->data(), mapping->size()), u"Beta");
  EXPECT_THAT(engine.selected, ElementsAre("Alpha"));
}

TEST_F(SpeechServerTest, AVoiceNameOutOfRangeLeavesAnEmptyTextAndLongNamesAreCut) {
  engine.table.push_back({std::string(300, 'n'), "long"});
  start();
  auto mapping = clientMapping();
  ASSERT_TRUE(mapping);
  for (const uint32_t outOfRange : {4u, 0xFFFFFFFFu}) {
    writeMappedText(mapping->data(), mapping->size(), u"left over");
    EXPECT_EQ(send(MSG_GETVOICENAME, outOfRange), 0);
    EXPECT_EQ(readMappedText(mapping->data(), mapping->size()), u"") << outOfRange;
  }
  send(MSG_GETVOICENAME, 3);
  EXPECT_EQ(readMappedText(mapping->data(), mapping->size()).size(), SpeechServer::MAX_MODE_NAME_LENGTH);
}

TEST_F(SpeechServerTest, SpeaksTheTextTheMappingHoldsEvenWhenEmpty) {
  start();
  auto mapping = clientMapping();
  ASSERT_TRUE(mapping);
  writeMappedText(mapping->data(), mapping->size(), u"Hello");
  send(MSG_SAY);
  writeMappedText(mapping->data(), mapping->size(), u"");
  send(MSG_SAY);
  send(MSG_STOPSPEAKING);
  EXPECT_THAT(engine.spoken, ElementsAre(u"Hello", u""));
  EXPECT_EQ(engine.stops, 1);
}

TEST_F(SpeechServerTest, KeepsEveryChangeInItsSettingsFileWithAllThreeKeys) {
  start();
  send(MSG_SETPITCH, 0x10000 + 140);
  EXPECT_EQ(settingsFile(), "[voice]\npitch=65676\nspeed=150\nindex=0\n");
  // The engine gets the pitch as 16 bits, and answers its low 16 bits.
  EXPECT_EQ(send(MSG_GETPITCH), 140);
  send(MSG_SETSPEED, 210);
  send(MSG_INIT_VOICE, 1);
  EXPECT_EQ(settingsFile(), "[voice]\npitch=65676\nspeed=210\nindex=1\n");
  EXPECT_THAT(engine.selected, ElementsAre("Alpha", "Beta"));
  send(MSG_SETVOLUME, 0x8000);
  EXPECT_EQ(send(MSG_GETVOLUME), 0x8000);
  EXPECT_EQ(settingsFile(), "[voice]\npitch=65676\nspeed=210\nindex=1\n");
}

TEST_F(SpeechServerTest, SelectingTheCurrentVoiceAgainOnlySavesItsIndex) {
  start();
  send(MSG_INIT_VOICE, 0);
  EXPECT_THAT(engine.selected, ElementsAre("Alpha"));
  EXPECT_EQ(settingsFile(), "[voice]\npitch=200\nspeed=150\nindex=0\n");
}

TEST_F(SpeechServerTest, AVoiceThatFailsWhileStartingAsksWhetherToRestart) {
  const struct {
    RestartChoice choice;
    int restarts;
    std::vector<int> exits;
    const char* savedIndex;
  } cases[] = {
      {RestartChoice::RESTART, 1, {}, "index=1"},
      {RestartChoice::RESTART_WITH_DIFFERENT_VOICE, 1, {}, "index=2"},
      {RestartChoice::CLOSE_WITHOUT_RESTART, 0, {-1}, "index=1"},
  };
  for (const auto& each : cases) {
    writeSettings("[voice]\nindex=1\n");
    host = FakeHost();
    host.answer = each.choice;
    engine.failingVoices = {"Beta"};
    start();
    EXPECT_THAT(host.asked, ElementsAre("Unable to initialize voice Beta"));
    EXPECT_EQ(host.restarts, each.restarts);
    EXPECT_EQ(host.exits, each.exits);
    EXPECT_TRUE(settingsFile().contains(each.savedIndex)) << settingsFile().toStdString();
    // No voice speaks meanwhile.
    EXPECT_EQ(send(MSG_GETPITCH), 0);
    EXPECT_EQ(send(MSG_GETSPEED), 0);
  }
}

TEST_F(SpeechServerTest, AVoiceThatFailsLaterRestartsAtOnceWithItsIndexSaved) {
  engine.failingVoices = {"Gamma"};
  start();
  send(MSG_INIT_VOICE, 2);
  EXPECT_TRUE(host.asked.empty());
  EXPECT_EQ(host.restarts, 1);
  EXPECT_TRUE(settingsFile().contains("index=2"));
}

TEST_F(SpeechServerTest, WithoutVoicesItAsksWhetherToRestart) {
  engine.table.clear();
  start();
  ASSERT_FALSE(host.asked.empty());
  EXPECT_EQ(host.asked.front(), "Unable to enumerate TTS voices");
  EXPECT_EQ(send(MSG_GETVOICECOUNT), 0);
}

TEST_F(SpeechServerTest, AnEngineThatFailsOrThrowsWhileSpeakingRestartsTheServer) {
  start();
  engine.speakingFails = true;
  send(MSG_SAY);
  EXPECT_EQ(host.restarts, 1);
  engine.speakingThrows = true;
  EXPECT_EQ(send(MSG_SAY), 0);
  EXPECT_EQ(host.restarts, 2);
}

TEST_F(SpeechServerTest, UnknownMessagesGetDefaultProcessing) {
  start();
  for (const uint32_t number : {0u, 7u, platform::WM_USER, platform::WM_USER + 5, platform::WM_USER + 18, 0xFFFFFFFFu})
    EXPECT_EQ(send(number, 12345), 0) << number;
  EXPECT_EQ(host.destroyed, 0);
  EXPECT_EQ(host.restarts, 0);
}

TEST_F(SpeechServerTest, ClosingShuttingDownOrAWmDestroyOfAPeerDestroysTheWindow) {
  start();
  send(platform::WM_CLOSE);
  send(MSG_SHUTDOWN);
  EXPECT_EQ(host.destroyed, 2);
  // A server that let its voice go must not stay behind, answering but mute.
  send(platform::WM_DESTROY);
  EXPECT_EQ(host.destroyed, 3);
  EXPECT_EQ(send(MSG_GETPITCH), 0);
}

TEST_F(SpeechServerTest, TheEngineDialogsShowTheEngineAndItsVoice) {
  start();
  for (const uint32_t dialog : {MSG_DIALOG_ABOUT, MSG_DIALOG_GENERAL, MSG_DIALOG_LEXICON, MSG_DIALOG_TRANSLATE})
    EXPECT_EQ(send(dialog), 0);
  ASSERT_EQ(host.shown.size(), 4u);
  EXPECT_EQ(host.shown[0], "About: Fake 1.0\nVoice: Alpha\nPitch: 200\nSpeed: 150\nVolume: 4294967295");
  EXPECT_EQ(host.shown[3].substr(0, 11), "Translate: ");
}

}  // namespace
}  // namespace tavu::speech_server
