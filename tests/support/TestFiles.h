#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace tavu::test {

QByteArray readAll(const QString& path);
// Writes bytes to path, creating its folder; fails the test when it cannot.
void writeFile(const QString& path, const QByteArray& bytes);
// The same for a file named name in folder; its path.
QString writeFileIn(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes);
// Writes a shell script that its owner may run.
void writeScript(const QString& path, const QString& body);
// The stage folder of the build (the programs' installed layout).
QString stageFolder();
// The source tree's root.
QString sourceFolder();

}  // namespace tavu::test
