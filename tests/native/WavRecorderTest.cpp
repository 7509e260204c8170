#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "native/zlt_speech_srv/WavRecorder.h"
#include "tests/support/TestFiles.h"

namespace tavu::speech_server {
namespace {

// The header alone: RIFF, fmt and data chunks.
constexpr qsizetype WAV_HEADER_SIZE = 44;

QString onlyFile(const QTemporaryDir& folder, const QString& pattern) {
  const QStringList files = QDir(folder.path()).entryList({pattern}, QDir::Files);
  return files.size() == 1 ? folder.filePath(files.front()) : QString();
}

TEST(WavRecorder, WritesEachUtteranceWithItsSamplesAndText) {
  const struct {
    const char* name;
    std::vector<int16_t> samples;
  } cases[] = {
      {"two samples", {1, -2}},
      // Stopped before the engine gave anything.
      {"no sample at all", {}},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    QTemporaryDir folder;
    WavRecorder recorder(folder.path().toStdString(), 22050);
    const uint64_t utterance = recorder.begin(u"text");
    if (!each.samples.empty())
      recorder.addSamples(utterance, each.samples.data(), static_cast<int>(each.samples.size()));
    recorder.finish(utterance);
    const QByteArray wav = test::readAll(onlyFile(folder, "*.wav"));
    ASSERT_EQ(wav.size(), WAV_HEADER_SIZE + 2 * static_cast<qsizetype>(each.samples.size()));
    EXPECT_TRUE(wav.startsWith("RIFF"));
    if (!each.samples.empty()) {
      EXPECT_EQ(wav.mid(WAV_HEADER_SIZE), QByteArray("\x01\x00\xfe\xff", 4));
    }
    EXPECT_EQ(test::readAll(onlyFile(folder, "*.txt")), "text");
  }
}

}  // namespace
}  // namespace tavu::speech_server
