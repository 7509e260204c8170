#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

#include "tests/support/SpeechServerProcess.h"

class QTemporaryDir;

namespace tavu::bench_support {

// The steady clock's time, as the speech server's timing lines give it.
long long nowNanoseconds();
double medianMicroseconds(std::vector<long long> nanoseconds);
// The timing lines that the speech server has written into its WAV folder
// so far, one per utterance.
QList<QByteArray> timingLines(const QString& wavFolder);
// The number after "name=" in a timing line; 0 without it.
long long field(const QByteArray& line, const QByteArray& name);
// Points home, state, config and runtime folders into home, so that no
// server or setting of the user is touched, and Qt at the offscreen
// platform.
void useFoldersOf(const QTemporaryDir& home);
// The speech server of the stage folder, serving; none after saying why not.
std::unique_ptr<test::SpeechServerProcess> startServer(const QString& wavFolder);

}  // namespace tavu::bench_support
