#pragma once

// An engine on the real speech library of the stage folder, closed before
// and after each test, with the real speech server where a test starts one.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "speech/Engine.h"
#include "tests/speech/SpeechLibrary.h"
#include "tests/support/SpeechServerProcess.h"

namespace tavu {

class EngineTest : public testing::Test {
 protected:
  void SetUp() override {
    Engine::shutdown();
    Engine::setLibrary(test::stagedSpeechLibrary());
    QFile::remove(test::SpeechServerProcess::voiceSettingsPath());
  }
  void TearDown() override { Engine::shutdown(); }

  std::unique_ptr<test::SpeechServerProcess> startServer() {
    auto server = std::make_unique<test::SpeechServerProcess>(wavFolder.path());
    EXPECT_TRUE(server->waitUntilServing()) << server->output().toStdString();
    return server;
  }
  std::optional<test::Utterance> spoken(const QString& text) { return test::waitForUtterance(wavFolder.path(), text); }

  QTemporaryDir wavFolder;
};

}  // namespace tavu
