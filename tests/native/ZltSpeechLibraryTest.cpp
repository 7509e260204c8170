// libzlt_speech's exports, called as the main program calls them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>

#include "native/zlt_speech/zlt_speech.h"
#include "native/zlt_speech_protocol/SpeechProtocol.h"
#include "platform/LogFile.h"
#include "platform/SharedMapping.h"
#include "tests/support/SpeechServerProcess.h"
#include "tests/support/TestFiles.h"

namespace tavu {
namespace {

using namespace std::chrono_literals;
using testing::ContainsRegex;
using testing::HasSubstr;

QString logText() {
  return QString::fromUtf8(test::readAll(QString::fromStdString(platform::logFilePath("NorvaneTAVUSpeech.log"))));
}

// Waits until the log holds a match of pattern.
bool logShows(const QString& pattern) {
  const QRegularExpression expression(pattern, QRegularExpression::MultilineOption);
  for (int i = 0; i < 250; ++i) {
    if (expression.match(logText()).hasMatch()) return true;
    QThread::msleep(20);
  }
  return false;
}

void speak(const std::u16string& text) {
  Engine_nSpeakPlainText(100, reinterpret_cast<const uint16_t*>(text.data()), static_cast<int32_t>(text.size()));
}

std::u16string modeName(int32_t index, int32_t capacity = 256) {
  std::vector<uint16_t> buffer(static_cast<size_t>(capacity), 0xFFFF);
  const int32_t length = Engine_nGetModeName(100, index, buffer.data(), capacity);
  EXPECT_EQ(buffer[static_cast<size_t>(length)], 0);
  return std::u16string(reinterpret_cast<const char16_t*>(buffer.data()), static_cast<size_t>(length));
}

TEST(ZltSpeechWithoutServer, EveryRequestAnswersNeutrallyAndTheClientMakesTheSmallMapping) {
  EXPECT_EQ(Engine_nInitialize(), 100);
  auto mapping = platform::SharedMapping::open(speech_protocol::MAPPING_NAME, 1);
  ASSERT_TRUE(mapping);
  EXPECT_EQ(mapping->size(), speech_protocol::CLIENT_MAPPING_SIZE);
  EXPECT_EQ(Engine_nGetVoiceCount(100), 0);
  EXPECT_EQ(Engine_nGetPitch(100), 0);
  EXPECT_EQ(Engine_nGetSpeed(100), 0);
  EXPECT_EQ(Engine_nGetVolume(100), 0);
  EXPECT_EQ(Engine_nInitVoice(100, 1), 0);
  EXPECT_EQ(Engine_nStopSpeaking(100), 0);
  EXPECT_EQ(Engine_nIsSpeaking(100), 0);
  EXPECT_EQ(Engine_nIsReady(), 1);
  EXPECT_EQ(modeName(0), u"");
  Engine_nSetPitch(100, 1);
  Engine_nSetSpeed(100, 1);
  Engine_nSetVolume(100, 1);
  const auto start = std::chrono::steady_clock::now();
  const std::u16string text = u"not heard";
  Engine_nSpeakPlainTextAndWait(100, reinterpret_cast<const uint16_t*>(text.data()), 9);
  Engine_doMessageLoop(0);
  Engine_doMessageLoop(-3);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);
  Engine_doMessageLoop(4);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 20ms);
  EXPECT_EQ(Engine_nUnInitialize(100), 0);
  speak(u"after the view is gone");
  EXPECT_EQ(Engine_nInitialize(), 100);
}

TEST(ZltSpeechWithoutServer, LogsItsEventsLineByLine) {
  Engine_nInitialize();
  speak(u"Hello");
  speak(std::u16string(2000, u'x'));
  speak(u"Grüße");
  const QString log = logText();
  EXPECT_THAT(log.toStdString(), ContainsRegex("InitSpeechInterface\\(\\), hWnd:0\nhMMF [0-9a-f]+\nlpMsg [0-9a-f]+\n"));
  EXPECT_THAT(log.toStdString(), HasSubstr("Say(Hello)\n"));
  // The long line is cut to 1023 bytes, its line end with it.
  EXPECT_THAT(log.toStdString(), HasSubstr("Say(" + std::string(1019, 'x') + "Say(Grüße)\n"));
}

TEST(ZltSpeechAccessibility, FlagsKeepTheirValuesAndSettersAnswerThePreviousOne) {
  const struct {
    int32_t (*set)(int32_t);
    int32_t (*get)();
    int32_t initial;
  } flags[] = {{setAccessiblity, getAccessiblity, 0},
               {setRoleFlag, getRoleFlag, 1},
               {setStateFlag, getStateFlag, 1},
               {setFunctionFlag, getFunctionFlag, 1},
               {setValueFlag, getValueFlag, 1}};
  for (const auto& flag : flags) {
    EXPECT_EQ(flag.get(), flag.initial);
    EXPECT_EQ(flag.set(7), flag.initial);
    EXPECT_EQ(flag.get(), 7);
    EXPECT_EQ(flag.set(flag.initial), 7);
  }
  Engine_nSetMSAAState(1);
  EXPECT_EQ(getAccessiblity(), 1);
  Engine_nSetMSAAState(0);
  EXPECT_EQ(getAccessiblity(), 0);
  setSpeakPrintDialog(1);
  Engine_nSetSpeekPrintDialog(0);
  Engine_nSetMSAAMainWindow(5);
}

TEST(ZltSpeechAccessibility, EachStartRunsAThreadUntilTheNextStop) {
  Engine_nStartMSAA(0x2a);
  EXPECT_TRUE(logShows("^nStartMSAA\\(\\)\nframe hWnd: 2a\n"));
  EXPECT_TRUE(logShows("^msaaThread\\(\\)\nStartMSAA\\(2a, 0x[0-9a-f]+\\)\nSetHook\\(\\)\n(.*\n)*"
                       "hAccessStartHook: [0-9a-f]+\nhKeyboardHook: [0-9a-f]+\nstarting MSAA message loop\n"));
  EXPECT_EQ(getAccessiblity(), 1);
  Engine_nStopMSAA();
  EXPECT_TRUE(logShows("^nStopMSAA\\(\\)\n"));
  EXPECT_TRUE(logShows("^StopMSAA\\(\\)\n"));
  EXPECT_TRUE(logShows("^stopping MSAA message loop\n"));
  EXPECT_EQ(getAccessiblity(), 0);
  // A further start runs a further thread, with no main window.
  Engine_nStartMSAA(0);
  EXPECT_TRUE(logShows("^StartMSAA\\(0, 0x[0-9a-f]+\\)\n"));
  Engine_nStopMSAA();
  EXPECT_TRUE(logShows("stopping MSAA message loop\n(.*\n)*stopping MSAA message loop\n"));
}

class ZltSpeechWithServer : public testing::Test {
 protected:
  void SetUp() override {
    server = std::make_unique<test::SpeechServerProcess>(wavFolder.path());
    ASSERT_TRUE(server->waitUntilServing()) << server->output().toStdString();
    Engine_nInitialize();
  }
  QTemporaryDir wavFolder;
  std::unique_ptr<test::SpeechServerProcess> server;
};

TEST_F(ZltSpeechWithServer, ListsTheServersVoicesWithinTheBuffersItIsGiven) {
  const int32_t count = Engine_nGetVoiceCount(100);
  EXPECT_GT(count, 50);
  EXPECT_EQ(modeName(0), u"English (Great Britain)");
  EXPECT_EQ(modeName(0, 5), u"Engl");
  EXPECT_EQ(modeName(count), u"");
  EXPECT_EQ(modeName(-1), u"");
  EXPECT_EQ(Engine_nGetModeName(100, 0, nullptr, 10), 0);
}

TEST_F(ZltSpeechWithServer, TheHooksTextCallbackSpeaksItsUtf8Text) {
  EXPECT_EQ(SpeakMSAA("Grüße aus Köln"), 1);
  EXPECT_TRUE(test::waitForUtterance(wavFolder.path(), QStringLiteral("Grüße aus Köln")));
  EXPECT_THAT(logText().toStdString(), ContainsRegex("SpeakMSAA: Grüße aus Köln\n  count: 14, buf: [0-9a-f]+\n"));
}

}  // namespace
}  // namespace tavu
