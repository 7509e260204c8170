#include "bench/ServerTiming.h"

#include <stdlib.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace tavu::bench_support {

long long nowNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

double medianMicroseconds(std::vector<long long> nanoseconds) {
  if (nanoseconds.empty()) return 0;
  std::sort(nanoseconds.begin(), nanoseconds.end());
  return static_cast<double>(nanoseconds[nanoseconds.size() / 2]) / 1000.0;
}

QList<QByteArray> timingLines(const QString& wavFolder) {
  QFile file(wavFolder + QStringLiteral("/timing.log"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  QList<QByteArray> lines = file.readAll().split('\n');
  lines.removeAll(QByteArray());
  return lines;
}

long long field(const QByteArray& line, const QByteArray& name) {
  const qsizetype start = line.indexOf(name + '=');
  if (start < 0) return 0;
  return line.mid(start + name.size() + 1).split(' ').first().toLongLong();
}

void useFoldersOf(const QTemporaryDir& home) {
  const QByteArray root = home.path().toLocal8Bit();
  setenv("HOME", root.constData(), 1);
  setenv("XDG_STATE_HOME", (root + "/state").constData(), 1);
  setenv("XDG_CONFIG_HOME", (root + "/config").constData(), 1);
  setenv("XDG_RUNTIME_DIR", (root + "/runtime").constData(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
  QFile::setPermissions(home.path(), ownerOnly);
  // Qt refuses a runtime folder that others may read.
  QDir().mkpath(home.path() + "/runtime");
  QFile::setPermissions(home.path() + "/runtime", ownerOnly);
}

std::unique_ptr<test::SpeechServerProcess> startServer(const QString& wavFolder) {
  auto server = std::make_unique<test::SpeechServerProcess>(wavFolder);
  if (server->waitUntilServing()) return server;
  std::fprintf(stderr, "the speech server did not start:\n%s\n", qPrintable(server->output()));
  return nullptr;
}

}  // namespace tavu::bench_support
