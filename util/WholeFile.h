#pragma once

#include <QByteArray>
#include <QString>

namespace tavu {

// Replaces the file at path with bytes through a temporary file and a
// rename, so a failed or short write leaves the old file as it was.
// On failure returns false and, when error is given, says why.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

}  // namespace tavu
