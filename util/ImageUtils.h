#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace tavu {

// Pictures from the program's own resources. A path starting with "/" is
// taken from the resource root, any other under "util/".
class ImageUtils {
 public:
  // The decoded image; null when the resource is missing, empty, unreadable
  // or not a picture (the last three are reported on standard error).
  static QImage loadImageFromResources(const QString& path);
  // An icon of the resource, loaded completely; null when it is missing.
  static QIcon createIcon(const QString& path);
  // The resource name that path refers to.
  static QString resourceName(const QString& path);
};

}  // namespace tavu
