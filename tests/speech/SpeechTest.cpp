// The speech front end on the real speech library and, where a test needs
// one, the real speech server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <mutex>
#include <thread>

#include "speech/BrailleWindow.h"
#include "speech/Engine.h"
#include "speech/Speech.h"
#include "tests/speech/SpeechLibrary.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/SpeechServerProcess.h"

namespace tavu {
namespace {

using testing::HasSubstr;
using testing::Not;

class FakeStatusField : public BrailleWindow {
 public:
  void setText(const QString& text) override {
    std::lock_guard lock(mutex_);
    text_ = text;
  }
  void select(int start, int end) override {
    std::lock_guard lock(mutex_);
    selection_ = {start, end};
  }
  QString text() {
    std::lock_guard lock(mutex_);
    return text_;
  }
  std::pair<int, int> selection() {
    std::lock_guard lock(mutex_);
    return selection_;
  }

 private:
  std::mutex mutex_;
  QString text_;
  std::pair<int, int> selection_{-1, -1};
};

QString newest() {
  const LimitedQueue<QString> history = Speech::getTextBuffer();
  return history.elementAt(history.size() - 1).value_or(QStringLiteral("<none>"));
}

class SpeechTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    Engine::setLibrary(test::stagedSpeechLibrary());
    Speech::setBrailleWindow(&field);
  }
  // The voice that an earlier test's server saved is not this test's.
  void SetUp() override { QFile::remove(test::SpeechServerProcess::voiceSettingsPath()); }
  std::unique_ptr<test::SpeechServerProcess> startServer() {
    auto server = std::make_unique<test::SpeechServerProcess>(wavFolder.path());
    EXPECT_TRUE(server->waitUntilServing()) << server->output().toStdString();
    return server;
  }
  std::optional<test::Utterance> spoken(const QString& text) { return test::waitForUtterance(wavFolder.path(), text); }

  static inline FakeStatusField field;
  QTemporaryDir wavFolder;
};

TEST_F(SpeechTest, WelcomeToTavuBecomesSpeech) {
  const auto server = startServer();
  Speech::startSpeaking();
  Speech::say(QStringLiteral("Welcome to TAVU."));
  const auto welcome = spoken(QStringLiteral("Welcome to TAVU."));
  ASSERT_TRUE(welcome);
  const auto sound = test::soxStatistics(welcome->wavPath);
  ASSERT_TRUE(sound) << "sox is needed";
  EXPECT_GT(sound->lengthSeconds, 0.6);
  EXPECT_LT(sound->lengthSeconds, 4.0);
  EXPECT_GT(sound->rmsAmplitude, 0.02);
  EXPECT_EQ(newest(), "Welcome to TAVU.");
}

TEST_F(SpeechTest, WhileMutedTheStatusFieldShowsTheTextButNothingIsSpoken) {
  const auto server = startServer();
  Speech::stopSpeaking();
  EXPECT_TRUE(Speech::isMuted());
  EXPECT_EQ(test::accessibilityFlag(), 0);
  const int before = Speech::getTextBuffer().size();
  test::CapturedOutput output;
  Speech::sayAndDisplay(QStringLiteral("Zoom In"));
  EXPECT_EQ(output.text(), "say: 'Zoom In'\n");
  EXPECT_EQ(Speech::getTextBuffer().size(), before);
  EXPECT_EQ(field.text(), "Zoom In");
  // Whatever went to the server before the marker has been spoken by then.
  Engine::getEngine()->speakPlainText(QStringLiteral("marker"));
  ASSERT_TRUE(spoken(QStringLiteral("marker")));
  for (const test::Utterance& utterance : test::utterancesIn(wavFolder.path())) EXPECT_NE(utterance.text, "Zoom In");
}

TEST_F(SpeechTest, TheEngineGetsAtMostTenThousandCharactersButTheHistoryAndFieldKeepAll) {
  const auto server = startServer();
  Speech::startSpeaking();
  const QString text = u'a' + QString(10000, u' ');
  Speech::sayAndDisplay(text);
  EXPECT_EQ(newest(), text);
  EXPECT_EQ(field.text(), text);
  EXPECT_TRUE(spoken(text.left(Speech::MAX_TEXT_LENGTH)));
  const QString unbuffered = u'b' + QString(19999, u' ');
  Speech::sayUnbuffered(unbuffered);
  EXPECT_TRUE(spoken(unbuffered));
  EXPECT_EQ(newest(), text);
}

TEST_F(SpeechTest, StartingSaysTheEmptyTextAndSwitchesTheHooksOn) {
  test::CapturedOutput output;
  Speech::startSpeaking();
  EXPECT_FALSE(Speech::isMuted());
  EXPECT_EQ(test::accessibilityFlag(), 1);
  EXPECT_THAT(output.text().toStdString(), HasSubstr("say: ''\n"));
  EXPECT_EQ(newest(), "");
  Speech::stopSpeaking();
  EXPECT_TRUE(Speech::isMuted());
  EXPECT_EQ(test::accessibilityFlag(), 0);
}

TEST_F(SpeechTest, TheHistoryHoldsTheLast25TextsInTheOrderSpoken) {
  Speech::startSpeaking();
  for (int i = 0; i < 26; ++i) Speech::say(QStringLiteral("text %1").arg(i));
  const LimitedQueue<QString> history = Speech::getTextBuffer();
  ASSERT_EQ(history.size(), Speech::TEXT_BUFFER_SIZE);
  for (int i = 0; i < 25; ++i) EXPECT_EQ(history.elementAt(i), QStringLiteral("text %1").arg(i + 1));
}

TEST_F(SpeechTest, ShuttingUpBeforeAnythingWasSaidMakesNoEngine) {
  test::CapturedOutput output;
  Speech::shutUp();
  EXPECT_THAT(output.text().toStdString(), Not(HasSubstr("sleeping")));
}

TEST_F(SpeechTest, DisplaysAndSelectsInTheStatusField) {
  Speech::display(QStringLiteral("shown"));
  Speech::brailleSelect(1, 3);
  EXPECT_EQ(field.text(), "shown");
  EXPECT_EQ(field.selection(), std::make_pair(1, 3));
}

TEST_F(SpeechTest, ManyThreadsMaySpeakAtOnce) {
  const auto server = startServer();
  Speech::startSpeaking();
  std::vector<std::thread> speakers;
  for (int thread = 0; thread < 8; ++thread) {
    speakers.emplace_back([thread] {
      for (int i = 0; i < 40; ++i) {
        Speech::sayAndDisplay(QStringLiteral("thread %1 text %2").arg(thread).arg(i));
        if (i % 10 == 0) Speech::shutUp();
      }
    });
  }
  for (std::thread& speaker : speakers) speaker.join();
  const LimitedQueue<QString> history = Speech::getTextBuffer();
  ASSERT_EQ(history.size(), Speech::TEXT_BUFFER_SIZE);
  for (int i = 0; i < history.size(); ++i) EXPECT_TRUE(history.elementAt(i)->startsWith("thread ")) << i;
  // A stop is a sent message and overtakes the speak requests still queued,
  // so the texts posted last may all be synthesized before the marker: on a
  // busy machine that takes long, so wait for the marker, not a short bound.
  Engine::getEngine()->speakPlainText(QStringLiteral("still speaking"));
  EXPECT_TRUE(test::waitForUtterance(wavFolder.path(), QStringLiteral("still speaking"), std::chrono::minutes(3)));
}

}  // namespace
}  // namespace tavu
