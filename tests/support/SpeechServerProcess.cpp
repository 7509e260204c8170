#include "tests/support/SpeechServerProcess.h"

#include <signal.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>

#include "native/zlt_speech_protocol/SpeechProtocol.h"

namespace tavu::test {

namespace {

using Clock = std::chrono::steady_clock;

// Calls check every 20 ms until it holds or the time is up.
QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

template <typename Check>
bool waitFor(std::chrono::milliseconds timeout, Check check) {
  const Clock::time_point deadline = Clock::now() + timeout;
  while (!check()) {
    if (Clock::now() >= deadline) return false;
    QThread::msleep(20);
  }
  return true;
}

}  // namespace

SpeechServerProcess::SpeechServerProcess(const QString& wavFolder, const QStringList& extra)
    : process_(std::make_unique<QProcess>()) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("ZLT_SPEECH_WAV_DIR"), wavFolder);
  for (const QString& setting : extra) {
    const qsizetype equals = setting.indexOf(u'=');
    environment.insert(setting.left(equals), setting.mid(equals + 1));
  }
  process_->setProcessEnvironment(environment);
  const QString log = outputFolder_.filePath(QStringLiteral("output.log"));
  process_->setStandardOutputFile(log, QIODevice::Append);
  process_->setStandardErrorFile(log, QIODevice::Append);
  process_->start(qEnvironmentVariable("TAVU_STAGE_DIR") + QStringLiteral("/lib/zlt_speech_srv"), QStringList());
  process_->waitForStarted();
}

QString SpeechServerProcess::voiceSettingsPath() {
  return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/tavu/zlt_speech_srv.ini");
}

SpeechServerProcess::~SpeechServerProcess() {
  closeAllServers();
  if (!process_->waitForFinished(5000)) process_->kill();
  process_->waitForFinished(5000);
}

bool SpeechServerProcess::waitUntilServing(std::chrono::milliseconds timeout) {
  return waitFor(timeout, [this] {
    const auto window = platform::findWindow(speech_protocol::WINDOW_CLASS);
    return window && window->processId == processId() && isServing(*window);
  });
}

int SpeechServerProcess::processId() const { return static_cast<int>(process_->processId()); }

platform::WindowAddress SpeechServerProcess::address() const {
  return {speech_protocol::WINDOW_CLASS, processId()};
}

std::optional<int> SpeechServerProcess::waitForExit(std::chrono::milliseconds timeout) {
  if (process_->state() != QProcess::NotRunning && !process_->waitForFinished(static_cast<int>(timeout.count())))
    return std::nullopt;
  return process_->exitStatus() == QProcess::NormalExit ? process_->exitCode() : -1;
}

std::optional<int> SpeechServerProcess::waitForEndingSignal(std::chrono::milliseconds timeout) {
  if (!waitForExit(timeout)) return std::nullopt;
  return process_->exitStatus() == QProcess::CrashExit ? process_->exitCode() : 0;
}

QString SpeechServerProcess::output() const {
  return QString::fromUtf8(readAll(outputFolder_.filePath(QStringLiteral("output.log"))));
}

void SpeechServerProcess::closeAllServers() {
  const Clock::time_point start = Clock::now();
  while (const auto window = platform::findWindow(speech_protocol::WINDOW_CLASS)) {
    if (Clock::now() - start > 5s) {
      kill(window->processId, SIGKILL);
    } else {
      platform::postMessage(*window, {platform::WM_CLOSE, 0, 0});
    }
    if (Clock::now() - start > 15s) break;
    QThread::msleep(50);
  }
}

std::optional<platform::WindowAddress> SpeechServerProcess::waitForOtherServer(int notThis,
                                                                              std::chrono::milliseconds timeout) {
  std::optional<platform::WindowAddress> other;
  waitFor(timeout, [&] {
    other = platform::findWindow(speech_protocol::WINDOW_CLASS);
    return other && other->processId != notThis && isServing(*other);
  });
  return other && other->processId != notThis ? other : std::nullopt;
}

bool isServing(const platform::WindowAddress& window) {
  return platform::sendMessage(window, {speech_protocol::MSG_GETVOICECOUNT, 0, 0}).value_or(0) > 0;
}

QList<Utterance> utterancesIn(const QString& folder) {
  static const QRegularExpression name(QStringLiteral("^(\\d+)-(\\d+)\\.txt$"));
  struct Found {
    Utterance utterance;
    qint64 written;
    qint64 number;
  };
  std::vector<Found> found;
  for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("*.txt")}, QDir::Files)) {
    const QRegularExpressionMatch match = name.match(file.fileName());
    if (!match.hasMatch()) continue;
    Utterance utterance{QString::fromUtf8(readAll(file.filePath())),
                        file.path() + u'/' + file.completeBaseName() + QStringLiteral(".wav"),
                        match.captured(1).toInt()};
    found.push_back({utterance, file.lastModified().toMSecsSinceEpoch(), match.captured(2).toLongLong()});
  }
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return std::tie(a.written, a.utterance.serverProcessId, a.number) <
           std::tie(b.written, b.utterance.serverProcessId, b.number);
  });
  QList<Utterance> utterances;
  for (const Found& each : found) utterances.append(each.utterance);
  return utterances;
}

std::optional<Utterance> waitForUtterance(const QString& folder, const QString& text,
                                          std::chrono::milliseconds timeout) {
  std::optional<Utterance> spoken;
  waitFor(timeout, [&] {
    for (const Utterance& utterance : utterancesIn(folder)) {
      if (utterance.text == text) spoken = utterance;
    }
    return spoken.has_value();
  });
  return spoken;
}

std::optional<SoundStatistics> soxStatistics(const QString& path) {
  const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
  if (sox.isEmpty()) return std::nullopt;
  QProcess process;
  process.start(sox, {path, QStringLiteral("-n"), QStringLiteral("stat")});
  if (!process.waitForFinished(30000) || process.exitCode() != 0) return std::nullopt;
  const QString report = QString::fromUtf8(process.readAllStandardError());
  const auto value = [&](const QString& label) {
    const QRegularExpression line(QRegularExpression::escape(label) + QStringLiteral(":\\s*([-0-9.eE+]+)"));
    return line.match(report).captured(1).toDouble();
  };
  return SoundStatistics{value(QStringLiteral("Length (seconds)")), value(QStringLiteral("RMS     amplitude"))};
}

}  // namespace tavu::test
