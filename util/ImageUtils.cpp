#include "util/ImageUtils.h"

#include <QFile>
#include <QPixmap>

#include "util/StandardStreams.h"

namespace tavu {

QString ImageUtils::resourceName(const QString& path) {
  return path.startsWith(u'/') ? u':' + path : QStringLiteral(":/util/") + path;
}

QImage ImageUtils::loadImageFromResources(const QString& path) {
  QFile resource(resourceName(path));
  if (!resource.exists()) return {};
  if (!resource.open(QIODevice::ReadOnly)) {
    err().println("resource at " + path + " cannot be read: " + resource.errorString());
    return {};
  }
  const QByteArray bytes = resource.readAll();
  if (bytes.isEmpty()) {
    err().println("resource at " + path + " is zero-length");
    return {};
  }
  QImage image = QImage::fromData(bytes);
  if (image.isNull()) err().println("resource at " + path + " is not a picture");
  return image;
}

QIcon ImageUtils::createIcon(const QString& path) {
  const QImage image = loadImageFromResources(path);
  return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

}  // namespace tavu
