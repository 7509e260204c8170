#pragma once

#include <QString>

namespace tavu {

// The absolute form of path with "." and ".." removed and the symbolic links
// of its existing part resolved; the part that does not exist yet is kept,
// so a document or library that was moved away still has a canonical form.
QString canonicalPath(const QString& path);

// path after folder when path lies under folder (exact comparison, case
// counts), otherwise path unchanged.
QString pathRelativeTo(const QString& folder, const QString& path);

}  // namespace tavu
