#pragma once

#include <QString>

namespace tavu::test {

// What desktop-file-validate says against the file; "" when it passes it.
QString desktopFileErrors(const QString& path);

}  // namespace tavu::test
