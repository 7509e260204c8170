#pragma once

#include <QByteArray>
#include "svg/Dom.h"
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

namespace tavu::svg {

// A parsed document, or why there is none.
struct LoadedDocument {
  std::shared_ptr<DomDocument> document;
  QUrl url;
  QString error;  // empty on success

  bool ok() const { return document != nullptr; }
};

// Reads SVG documents (.svg, .svgz and gzip-compressed .svg) and the
// resources they reference. Only local files are read: the document, files
// in its folder or below, and data: URIs.
class DocumentLoader {
public:
  static LoadedDocument load(const QUrl& url);
  static LoadedDocument loadFile(const QString& path);
  // Parses bytes (inflating gzip) as the document at url.
  static LoadedDocument parse(const QByteArray& bytes, const QUrl& url);

  // The bytes of a resource the document references: a data: URI, or a
  // file in the document's folder or below. Sets error and returns none
  // for anything else or when the file is missing or too large.
  static std::optional<QByteArray> readResource(const QString& reference, const QUrl& documentUrl,
                                                QString* error);
  // The local file a reference names, when it is one the layer may read.
  static std::optional<QString> resourcePath(const QString& reference, const QUrl& documentUrl,
                                             QString* error);

  // Inflates gzip data up to a bound; none when it is corrupt or too large.
  static std::optional<QByteArray> inflate(const QByteArray& compressed, QString* error);
  static bool isGzip(const QByteArray& bytes);
};

}  // namespace tavu::svg
