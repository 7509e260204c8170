// The engine object on the real speech library, with the real speech
// server of the stage folder where a test needs one.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "speech/Engine.h"
#include "tests/speech/EngineFixture.h"
#include "tests/support/CapturedOutput.h"

namespace tavu {
namespace {

using testing::HasSubstr;
using testing::Not;


TEST_F(EngineTest, ListsTheServersVoices) {
  const auto server = startServer();
  const auto engine = Engine::getEngine();
  EXPECT_EQ(engine->handle(), 100);
  EXPECT_TRUE(engine->isReady());
  const int count = engine->getVoiceCount();
  EXPECT_GT(count, 50);
  EXPECT_EQ(engine->getModeName(0), "English (Great Britain)");
  EXPECT_EQ(engine->getModeName(count), "");
  EXPECT_FALSE(engine->isSpeaking());
}

TEST_F(EngineTest, ARequestAfterTheServerRestartedReachesTheNewServer) {
  auto first = startServer();
  const auto engine = Engine::getEngine();
  engine->speakPlainText(QStringLiteral("first"));
  const auto firstSpoken = spoken(QStringLiteral("first"));
  ASSERT_TRUE(firstSpoken);
  EXPECT_EQ(firstSpoken->serverProcessId, first->processId());
  const auto second = startServer();
  EXPECT_EQ(first->waitForExit(), 0);
  engine->speakPlainText(QStringLiteral("second"));
  const auto secondSpoken = spoken(QStringLiteral("second"));
  ASSERT_TRUE(secondSpoken);
  EXPECT_EQ(secondSpoken->serverProcessId, second->processId());
}

TEST_F(EngineTest, SpeedAndPitchReachTheVoiceAfterEveryStop) {
  const auto server = startServer();
  const auto engine = Engine::getEngine();
  const QString words = QStringLiteral(" one two three four five six seven eight nine ten");
  engine->setSpeed(80);
  engine->setPitch(150);
  EXPECT_EQ(engine->getSpeed(), 80);
  EXPECT_EQ(engine->getPitch(), 150);
  engine->speakPlainText(QStringLiteral("slowly") + words);
  const auto slow = spoken(QStringLiteral("slowly") + words);
  engine->setSpeed(400);
  engine->speakPlainText(QStringLiteral("quickly") + words);
  const auto fast = spoken(QStringLiteral("quickly") + words);
  ASSERT_TRUE(slow && fast);
  const auto slowSound = test::soxStatistics(slow->wavPath);
  const auto fastSound = test::soxStatistics(fast->wavPath);
  ASSERT_TRUE(slowSound && fastSound) << "sox is needed";
  EXPECT_GT(slowSound->lengthSeconds, 2.5 * fastSound->lengthSeconds);
}

TEST_F(EngineTest, AClosedEngineSpeaksNothingButStillReachesTheHooks) {
  const auto engine = Engine::getEngine();
  Engine::shutdown();
  EXPECT_EQ(engine->handle(), 0);
  engine->speakPlainText(QStringLiteral("not spoken"));
  EXPECT_EQ(engine->getPitch(), 100);
  engine->setMSAAState(true);
  EXPECT_EQ(test::accessibilityFlag(), 1);
  engine->setMSAAState(false);
  EXPECT_EQ(test::accessibilityFlag(), 0);
  test::CapturedOutput output;
  const auto fresh = Engine::getEngine();
  EXPECT_NE(fresh, engine);
  EXPECT_EQ(fresh->handle(), 100);
  EXPECT_EQ(output.text(), "sleeping\nfinished sleeping\ninitVoice(0)\n");
}

TEST_F(EngineTest, TracesVoiceSelectionAndThePrintDialogFlag) {
  const auto engine = Engine::getEngine();
  test::CapturedOutput output;
  EXPECT_FALSE(engine->initVoice(3));
  engine->setSpeekPrintDialog(false);
  engine->setSpeekPrintDialog(true);
  EXPECT_EQ(output.text(), "initVoice(3)\nEngine.setSpeekPrintDialog( false)\nEngine.setSpeekPrintDialog( true)\n");
}

class EngineBindingTest : public EngineTest {
 protected:
  std::shared_ptr<Engine> engineOn(const char* stub) {
    Engine::setLibrary(test::libraryAt(stub));
    return Engine::getEngine();
  }
};

TEST_F(EngineBindingTest, WithoutInitializeTheEngineGivesItsFixedAnswers) {
  test::CapturedOutput output;
  const auto engine = engineOn(STUB_WITHOUT_INITIALIZE);
  EXPECT_EQ(engine->handle(), 0);
  EXPECT_EQ(engine->getPitch(), 100);
  EXPECT_EQ(engine->getSpeed(), 50);
  EXPECT_EQ(engine->getVolume(), -1);
  EXPECT_EQ(engine->getVoiceCount(), 0);
  EXPECT_FALSE(engine->isSpeaking());
  EXPECT_TRUE(engine->isReady());
  EXPECT_EQ(engine->getModeName(3), "no speech awailable");
  EXPECT_FALSE(engine->initVoice(2));
  engine->speakPlainText(QStringLiteral("nothing"));
  engine->setVolume(5);
  engine->UnInitialize();
  const QString text = output.text();
  EXPECT_THAT(text.toStdString(), HasSubstr("Engine_nInitialize"));
  EXPECT_THAT(text.toStdString(), HasSubstr("sleeping\nfinished sleeping\ninitVoice(0)\n"));
  EXPECT_THAT(text.toStdString(), HasSubstr("initVoice(2)\n"));
  // The accessibility operations do not need a handle.
  engine->setMSAAState(true);
  EXPECT_EQ(*static_cast<uint8_t*>(test::libraryAt(STUB_WITHOUT_INITIALIZE)->symbol("stubAccessibilityState")), 1);
  engine->stopMSAA();
  engine->startMSAA(nullptr);
}

TEST_F(EngineBindingTest, EachMissingOperationIsCaughtAsItsTableSays) {
  const auto engine = engineOn(STUB_INITIALIZE_ONLY);
  ASSERT_EQ(engine->handle(), 100);
  test::CapturedOutput output;
  EXPECT_EQ(engine->getPitch(), 100);
  EXPECT_EQ(engine->getVoiceCount(), 0);
  EXPECT_EQ(engine->getModeName(0), "no speech awailable");
  EXPECT_FALSE(engine->initVoice(1));
  EXPECT_FALSE(engine->isSpeaking());
  EXPECT_FALSE(engine->isReady());
  engine->stopSpeaking();
  engine->speakPlainText(QStringLiteral("nothing"));
  engine->setSpeed(1);
  engine->setPitch(1);
  engine->setMSAAState(true);
  engine->setMSAAMainWindow(nullptr);
  engine->setSpeekPrintDialog(true);
  engine->startMSAA(nullptr);
  engine->stopMSAA();
  EXPECT_THROW(engine->getSpeed(), platform::BindingError);
  EXPECT_THROW(engine->getVolume(), platform::BindingError);
  EXPECT_THROW(engine->setVolume(1), platform::BindingError);
  EXPECT_THAT(output.text().toStdString(), HasSubstr("Engine_nGetPitch"));
  EXPECT_THAT(output.text().toStdString(), HasSubstr("Engine_nStopSpeaking"));
  EXPECT_EQ(engine->handle(), 100);
}

}  // namespace
}  // namespace tavu
