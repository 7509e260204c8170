#include "main/Version.h"

namespace tavu {

QString Version::getVersion() { return QStringLiteral("1.2.2 (January 26, 2006)"); }

}  // namespace tavu
