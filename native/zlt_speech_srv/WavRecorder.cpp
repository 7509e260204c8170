#include "native/zlt_speech_srv/WavRecorder.h"

#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <cstdio>

#include "platform/CodePage.h"
#include "platform/LogFile.h"
#include "util/WholeFile.h"

namespace tavu::speech_server {

namespace {

template <typename T>
void appendLittleEndian(QByteArray& bytes, T value) {
  const T little = qToLittleEndian(value);
  bytes.append(reinterpret_cast<const char*>(&little), sizeof(little));
}

QByteArray wavFile(const std::vector<int16_t>& samples, int sampleRate) {
  const auto dataBytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
  QByteArray bytes;
  bytes.reserve(44 + static_cast<qsizetype>(dataBytes));
  bytes.append("RIFF");
  appendLittleEndian<uint32_t>(bytes, 36 + dataBytes);
  bytes.append("WAVEfmt ");
  appendLittleEndian<uint32_t>(bytes, 16);
  appendLittleEndian<uint16_t>(bytes, 1);  // PCM
  appendLittleEndian<uint16_t>(bytes, 1);  // mono
  appendLittleEndian<uint32_t>(bytes, static_cast<uint32_t>(sampleRate));
  appendLittleEndian<uint32_t>(bytes, static_cast<uint32_t>(sampleRate) * 2);
  appendLittleEndian<uint16_t>(bytes, 2);
  appendLittleEndian<uint16_t>(bytes, 16);
  bytes.append("data");
  appendLittleEndian<uint32_t>(bytes, dataBytes);
  const qsizetype header = bytes.size();
  bytes.resize(header + static_cast<qsizetype>(dataBytes));
  // A stop may leave an utterance without a sample, and no data to copy.
  if (!samples.empty())
    qToLittleEndian<int16_t>(samples.data(), static_cast<qsizetype>(samples.size()), bytes.data() + header);
  return bytes;
}

long long nanoseconds(std::chrono::steady_clock::time_point time) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

}  // namespace

WavRecorder::WavRecorder(std::string folder, int sampleRate)
    : folder_(std::move(folder)), sampleRate_(sampleRate), prefix_(std::to_string(getpid()) + "-") {}

uint64_t WavRecorder::begin(std::u16string_view text) {
  std::lock_guard lock(mutex_);
  const uint64_t number = next_++;
  open_[number] = Utterance{platform::toUtf8(text), Clock::now(), {}, {}};
  return number;
}

void WavRecorder::addSamples(uint64_t utterance, const int16_t* samples, int count) {
  std::lock_guard lock(mutex_);
  const auto found = open_.find(utterance);
  if (found == open_.end() || count <= 0) return;
  if (found->second.samples.empty()) found->second.firstSample = Clock::now();
  found->second.samples.insert(found->second.samples.end(), samples, samples + count);
}

void WavRecorder::finish(uint64_t utterance) {
  Utterance finished;
  {
    std::lock_guard lock(mutex_);
    const auto found = open_.find(utterance);
    if (found == open_.end()) return;
    finished = std::move(found->second);
    open_.erase(found);
  }
  write(utterance, finished);
}

void WavRecorder::forget(uint64_t utterance) {
  std::lock_guard lock(mutex_);
  open_.erase(utterance);
}

void WavRecorder::finishAll() {
  std::map<uint64_t, Utterance> finished;
  {
    std::lock_guard lock(mutex_);
    finished.swap(open_);
  }
  for (const auto& [number, utterance] : finished) write(number, utterance);
}

void WavRecorder::write(uint64_t number, const Utterance& utterance) const {
  const std::string name = prefix_ + std::to_string(number);
  const QString base = QString::fromStdString(folder_ + "/" + name);
  QString error;
  if (!writeWholeFile(base + ".wav", wavFile(utterance.samples, sampleRate_), &error) ||
      !writeWholeFile(base + ".txt", QByteArray::fromStdString(utterance.text), &error)) {
    std::fprintf(stderr, "zlt_speech_srv: cannot write %s: %s\n", qPrintable(base), qPrintable(error));
    return;
  }
  const long long firstSample = utterance.samples.empty() ? 0 : nanoseconds(utterance.firstSample);
  platform::appendToFile(folder_ + "/timing.log",
                         name + " handed=" + std::to_string(nanoseconds(utterance.handed)) +
                             " first-sample=" + std::to_string(firstSample) +
                             " samples=" + std::to_string(utterance.samples.size()) + "\n");
}

}  // namespace tavu::speech_server
