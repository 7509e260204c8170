// The mapping the speech library makes when no server has made one yet.
// The library keeps the mapping it opened for the rest of the process, so
// this needs a process that has opened none: a test program of its own.
#include <gtest/gtest.h>

#include "native/zlt_speech_protocol/SpeechProtocol.h"
#include "platform/SharedMapping.h"
#include "tests/speech/EngineFixture.h"

namespace tavu {
namespace {

TEST_F(EngineTest, TextsAreCutToTheSmallMappingTheClientMadeBeforeAnyServer) {
  const auto engine = Engine::getEngine();
  auto mapping = platform::SharedMapping::open(speech_protocol::MAPPING_NAME, 1);
  ASSERT_TRUE(mapping);
  // The test's own runtime folder: no other run's mapping is there.
  ASSERT_EQ(mapping->size(), speech_protocol::CLIENT_MAPPING_SIZE);
  const auto server = startServer();
  EXPECT_EQ(engine->getModeName(0), "English (Great Britain)");
  const QString text = u'a' + QString(2999, u' ');
  engine->speakPlainText(text);
  EXPECT_TRUE(spoken(text.left(2047)));
}

}  // namespace
}  // namespace tavu
