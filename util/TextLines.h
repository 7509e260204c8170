#pragma once

#include <QString>
#include <QStringList>

namespace tavu {

// Splits text into lines at LF, CR or CR LF; a line end at the very end
// adds no empty line.
QStringList splitLines(const QString& text);

}  // namespace tavu
