#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QTemporaryDir>

#include "native/zlt_speech_srv/EngineUnits.h"
#include "native/zlt_speech_srv/ServerSettings.h"
#include "tests/support/TestFiles.h"

namespace tavu::speech_server {
namespace {

class ServerSettingsTest : public testing::Test {
 protected:
  VoiceSettings readText(const QByteArray& text) {
    test::writeFile(QString::fromStdString(path), text);
    return VoiceSettings::read(path);
  }
  QTemporaryDir folder;
  const std::string path = folder.filePath(QStringLiteral("zlt_speech_srv.ini")).toStdString();
};

TEST_F(ServerSettingsTest, LivesInTheUsersConfigFolder) {
  EXPECT_EQ(VoiceSettings::defaultPath(), qEnvironmentVariable("XDG_CONFIG_HOME").toStdString() + "/tavu/zlt_speech_srv.ini");
}

TEST_F(ServerSettingsTest, ReadsTheVoiceSectionAsTheOldReadersDid) {
  const struct {
    const char* text;
    int32_t pitch, speed, index;
  } cases[] = {
      {"", 200, 150, 0},
      {"[voice]\npitch=120\nspeed=180\nindex=4\n", 120, 180, 4},
      {"[VOICE]\r\nPitch = 130\r\nSPEED=  90\r\n", 130, 90, 0},
      {"[voice]\npitch=12abc\nspeed=abc\nindex=-3\n", 12, 0, -3},
      {"[voice]\npitch=+7\npitch=99\n", 7, 150, 0},
      {"[other]\npitch=1\n[voice]\nspeed=2\n[more]\nindex=3\n", 200, 2, 0},
      {"pitch=1\n[voice\nspeed=5\n", 200, 150, 0},
      {"[voice]\nindex=99999999999\n", 200, 150, 0},
  };
  for (const auto& each : cases) {
    const VoiceSettings settings = readText(each.text);
    EXPECT_EQ(settings.pitch, each.pitch) << each.text;
    EXPECT_EQ(settings.speed, each.speed) << each.text;
    EXPECT_EQ(settings.index, each.index) << each.text;
  }
}

TEST_F(ServerSettingsTest, WritesAllThreeKeys) {
  ASSERT_TRUE((VoiceSettings{65676, -5, 2}).write(path));
  EXPECT_EQ(test::readAll(QString::fromStdString(path)), "[voice]\npitch=65676\nspeed=-5\nindex=2\n");
  const VoiceSettings back = VoiceSettings::read(path);
  EXPECT_EQ(back.pitch, 65676);
  EXPECT_EQ(back.speed, -5);
}

TEST_F(ServerSettingsTest, AFailedWriteLeavesTheFileAsItWas) {
  ASSERT_TRUE(VoiceSettings{}.write(path));
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit limited = saved;
  limited.rlim_cur = 10;
  setrlimit(RLIMIT_FSIZE, &limited);
  signal(SIGXFSZ, SIG_IGN);
  std::string error;
  const bool written = VoiceSettings{1, 2, 3}.write(path, &error);
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_FALSE(written);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(test::readAll(QString::fromStdString(path)), "[voice]\npitch=200\nspeed=150\nindex=0\n");
}

TEST(EngineUnits, TheDefaultsLandOnEspeakNgsNormalValues) {
  EXPECT_EQ(units::espeakPitch(200), 50);
  EXPECT_EQ(units::espeakRate(150), 150);
  EXPECT_EQ(units::espeakVolume(units::FULL_VOLUME), 100);
}

TEST(EngineUnits, MapsEachRangeOntoEspeakNgsAndHoldsItsEnds) {
  const struct {
    int32_t speed;
    int rate;
  } speeds[] = {{200, 200}, {80, 80}, {79, 80}, {-1, 80}, {450, 450}, {100000, 450}};
  for (const auto& each : speeds) EXPECT_EQ(units::espeakRate(each.speed), each.rate) << each.speed;
  const struct {
    uint16_t pitch;
    int espeak;
  } pitches[] = {{0, 0}, {150, 37}, {400, 100}, {401, 100}, {0xFFFF, 100}};
  for (const auto& each : pitches) EXPECT_EQ(units::espeakPitch(each.pitch), each.espeak) << each.pitch;
  EXPECT_EQ(units::limitPitch(0xFFFF), 400);
  EXPECT_EQ(units::limitSpeed(10), 80);
  const struct {
    uint32_t volume;
    int espeak;
  } volumes[] = {{0, 0}, {0x0000FFFF, 100}, {0xFFFF0000, 100}, {0x00008000, 50}, {0x80000000, 50}};
  for (const auto& each : volumes) EXPECT_EQ(units::espeakVolume(each.volume), each.espeak) << each.volume;
}

}  // namespace
}  // namespace tavu::speech_server
