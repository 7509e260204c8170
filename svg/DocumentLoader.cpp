/*
 * Turns a path, URL or byte array into a parsed SVG DOM, and fetches the bytes of resources that a
 * document refers to. Loading narrows step by step: a URL becomes a local path, the path becomes
 * bytes, gzip bytes are inflated, and the DOM built from them is accepted only with an svg root in
 * the SVG namespace. Resources are either decoded from a data: URI or read from a file whose
 * canonical path lies under the document's folder. Failures travel as text, in
 * LoadedDocument::error or through the error pointer, which must be valid because it is written
 * without a null test.
 */
#include "svg/DocumentLoader.h"

#include "svg/Limits.h"
#include "svg/MarkupScan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace tavu::svg {

namespace {

// Counts open elements with the root as 1, so level 8192 still loads and a start tag at 8193
// refuses the whole document. ElementBuilder has its own limits::MAX_ELEMENT_DEPTH, beyond which
// it merely leaves elements out.
constexpr int MAX_PARSE_DEPTH = 8192;

// Opens without blocking (a FIFO would wait for a writer for ever) and
// keeps the file only when it is a regular one.
bool openRegularFile(QFile& file, QString* error) {
  const QByteArray name = QFile::encodeName(file.fileName());
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    *error = QStringLiteral("cannot open %1: %2").arg(file.fileName(), QString::fromLocal8Bit(std::strerror(errno)));
    return false;
  }
  // The check is made on the open descriptor and not on the path, so it concerns the very file
  // that is read later, even if the path is replaced in between.
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    *error = QStringLiteral("%1 is not a regular file").arg(file.fileName());
    return false;
  }
  // AutoCloseHandle hands the descriptor to the QFile. Until this succeeds it belongs to this
  // function, which is why the failure paths close it themselves.
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    *error = QStringLiteral("cannot open %1: %2").arg(file.fileName(), file.errorString());
    return false;
  }
  return true;
}

std::optional<QByteArray> readLocalFile(const QString& path, QString* error) {
  QFile file(path);
  if (!openRegularFile(file, error)) return std::nullopt;
  // Must come before the reserve below, which would otherwise ask for as much memory as the file
  // claims to need.
  if (file.size() > limits::MAX_FILE_BYTES) {
    *error = QStringLiteral("%1 is too large (%2 bytes, at most %3)")
                 .arg(path)
                 .arg(file.size())
                 .arg(limits::MAX_FILE_BYTES);
    return std::nullopt;
  }
  // Read piecewise: the size may change, and a device may not know its own.
  QByteArray bytes;
  bytes.reserve(qsizetype(file.size()));
  char buffer[65536];
  qint64 got = 0;
  while ((got = file.read(buffer, sizeof buffer)) > 0) {
    if (bytes.size() + got > limits::MAX_FILE_BYTES) {
      *error = QStringLiteral("%1 is too large").arg(path);
      return std::nullopt;
    }
    bytes.append(buffer, qsizetype(got));
  }
  // The loop ends on 0 at the end of the file and on a negative count after an error; without this
  // test a partly read file would pass as complete.
  if (got < 0) {
    *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
    return std::nullopt;
  }
  return bytes;
}

// Builds the DOM from the XML stream, refusing external entities, deep
// nesting, huge element counts and text that entity references expand
// past what the largest file read could hold. Text made only of white
// space is kept: between two tspans it is a character of the text.
QString buildDom(const QByteArray& bytes, DomDocument& document) {
  // The raw bytes are judged first, and a message here ends the load before entities are expanded
  // or the reader starts.
  if (const QString refusal = refusalBeforeReading(bytes); !refusal.isEmpty()) return refusal;
  QXmlStreamReader reader(withMarkupEntitiesExpanded(bytes));
  DomNode current = document;  // the open element, or the document outside the root
  int depth = 0, elements = 0;
  qint64 characters = 0;  // of text and attribute values, as the DOM holds them
  // One running total serves attributes and text alike, counted in UTF-16 units after entity
  // expansion, so many moderate pieces reach the limit just as one huge piece does.
  auto tooMuchText = [&](qint64 more) {
    characters += more;
    return characters > limits::MAX_FILE_BYTES;
  };
  const QString expanded = QStringLiteral("the document's text and attribute values expand to more than %1 characters")
                               .arg(limits::MAX_FILE_BYTES);
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
      case QXmlStreamReader::DTD:
        for (const auto& entity : reader.entityDeclarations())
          if (!entity.systemId().isEmpty() || !entity.publicId().isEmpty())
            return QStringLiteral("external entity '%1' is not allowed").arg(entity.name());
        break;
      case QXmlStreamReader::StartElement: {
        if (++depth > MAX_PARSE_DEPTH)
          return QStringLiteral("elements are nested more than %1 deep").arg(MAX_PARSE_DEPTH);
        if (++elements > limits::MAX_ELEMENTS)
          return QStringLiteral("the document has more than %1 elements").arg(limits::MAX_ELEMENTS);
        const QXmlStreamAttributes attributes = reader.attributes();
        // All attribute values are counted before the element is created, so an oversized set is
        // refused without being copied into the DOM.
        for (const QXmlStreamAttribute& attribute : attributes)
          if (tooMuchText(attribute.value().size())) return expanded;
        DomElement element =
            document.createElementNS(reader.namespaceUri().toString(), reader.qualifiedName().toString());
        for (const QXmlStreamAttribute& attribute : attributes) {
          if (attribute.namespaceUri().isEmpty())
            element.setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
          else
            element.setAttributeNS(attribute.namespaceUri().toString(), attribute.qualifiedName().toString(),
                                   attribute.value().toString());
        }
        // Descends into the new element, and EndElement climbs back. The reader reports both
        // events for an empty tag such as <rect/> too, which keeps current and depth in step.
        current = current.appendChild(element);
        break;
      }
      case QXmlStreamReader::EndElement:
        --depth;
        current = current.parentNode();
        break;
      case QXmlStreamReader::Characters:
        if (tooMuchText(reader.text().size())) return expanded;
        if (depth > 0)
          current.appendChild(reader.isCDATA() ? DomNode(document.createCDATASection(reader.text().toString()))
                                               : DomNode(document.createTextNode(reader.text().toString())));
        break;
      case QXmlStreamReader::Comment:
        if (depth > 0) current.appendChild(document.createComment(reader.text().toString()));
        break;
      default: break;
    }
  }
  // atEnd() is also true after an error, so malformed XML leaves the loop normally and is noticed
  // only here. The document then holds a partial tree that the caller must discard.
  if (reader.hasError())
    return QStringLiteral("line %1, column %2: %3")
        .arg(reader.lineNumber())
        .arg(reader.columnNumber())
        .arg(reader.errorString());
  if (document.documentElement().isNull()) return QStringLiteral("the document has no root element");
  return {};
}

// Expects a URI that starts with the five characters "data:", as readResource ensures. In
// "data:image/png;base64,AAAA" the comma is at index 21, so the header is the 16 characters
// "image/png;base64" and the payload is "AAAA".
std::optional<QByteArray> decodeDataUri(const QString& uri, QString* error) {
  const qsizetype comma = uri.indexOf(u',');
  if (comma < 0) {
    *error = QStringLiteral("malformed data: URI");
    return std::nullopt;
  }
  const QString header = uri.mid(5, comma - 5);
  const QByteArray payload = uri.mid(comma + 1).toUtf8();
  // Bounding the encoded payload bounds the result too, since neither percent nor base64 decoding
  // makes data longer.
  if (payload.size() > limits::MAX_FILE_BYTES) {
    *error = QStringLiteral("data: URI is too large");
    return std::nullopt;
  }
  if (header.endsWith(u";base64")) {
    // Percent escapes go first: a '+' may be written as %2B, and a line break written as %0A can
    // be removed below only once it is decoded.
    QByteArray clean = QByteArray::fromPercentEncoding(payload);
    clean.replace(' ', "").replace('\n', "").replace('\r', "").replace('\t', "");
    const auto decoded = QByteArray::fromBase64Encoding(clean);
    if (!decoded) {
      *error = QStringLiteral("malformed base64 in data: URI");
      return std::nullopt;
    }
    return *decoded;
  }
  return QByteArray::fromPercentEncoding(payload);
}

}  // namespace

bool DocumentLoader::isGzip(const QByteArray& bytes) {
  // The size test guards the indexing, so empty and one-byte input is simply not gzip. The casts
  // matter where char is signed, as 0x8b would then compare as a negative number.
  return bytes.size() >= 2 && uchar(bytes[0]) == 0x1f && uchar(bytes[1]) == 0x8b;
}

std::optional<QByteArray> DocumentLoader::inflate(const QByteArray& compressed, QString* error) {
  z_stream stream{};
  // In zlib, 15 selects the largest window and adding 16 accepts only the gzip wrapper.
  if (inflateInit2(&stream, 15 + 16) != Z_OK) {
    *error = QStringLiteral("cannot start decompression");
    return std::nullopt;
  }
  QByteArray result;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
  stream.avail_in = uInt(compressed.size());
  char buffer[65536];
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    status = ::inflate(&stream, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) break;
    result.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
    // Tested after each buffer, so a small input that expands enormously is stopped at most one
    // buffer past the limit.
    if (result.size() > limits::MAX_DOCUMENT_BYTES) {
      inflateEnd(&stream);
      *error = QStringLiteral("the document inflates to more than %1 bytes").arg(limits::MAX_DOCUMENT_BYTES);
      return std::nullopt;
    }
    // Input used up with room left in the buffer means the stream was cut short, so the loop ends
    // as a failure. A full buffer may hide pending output and gets another pass.
    if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) status = Z_BUF_ERROR;
  }
  inflateEnd(&stream);
  if (status != Z_STREAM_END) {
    *error = QStringLiteral("the compressed data is damaged or cut short");
    return std::nullopt;
  }
  return result;
}

LoadedDocument DocumentLoader::load(const QUrl& url) {
  if (!url.isLocalFile()) {
    LoadedDocument result;
    result.url = url;
    result.error = QStringLiteral("only local files can be opened: %1").arg(url.toString());
    return result;
  }
  return loadFile(url.toLocalFile());
}

LoadedDocument DocumentLoader::loadFile(const QString& path) {
  LoadedDocument result;
  // Made absolute so that relative references resolve against the document's folder whatever the
  // working directory is, and set before reading so that a failed result names its file too.
  result.url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
  const auto bytes = readLocalFile(path, &result.error);
  if (!bytes) return result;
  return parse(*bytes, result.url);
}

LoadedDocument DocumentLoader::parse(const QByteArray& bytes, const QUrl& url) {
  LoadedDocument result;
  result.url = url;
  QByteArray text = bytes;
  if (isGzip(bytes)) {
    const auto inflated = inflate(bytes, &result.error);
    if (!inflated) return result;
    text = *inflated;
  }
  // Stays local until every check has passed; ok() therefore remains false when a partly built or
  // non-SVG tree is dropped.
  auto document = std::make_shared<DomDocument>();
  const QString problem = buildDom(text, *document);
  if (!problem.isEmpty()) {
    result.error = problem;
    return result;
  }
  const DomElement root = document->documentElement();
  if (root.localName() != u"svg" || root.namespaceURI() != u"http://www.w3.org/2000/svg") {
    result.error = QStringLiteral("not an SVG document: the root element is <%1>").arg(root.tagName());
    return result;
  }
  result.document = std::move(document);
  return result;
}

std::optional<QString> DocumentLoader::resourcePath(const QString& reference, const QUrl& documentUrl,
                                                    QString* error) {
  const QUrl resolved = documentUrl.resolved(QUrl(reference));
  if (!resolved.isLocalFile()) {
    *error = QStringLiteral("%1 is not a local file").arg(reference);
    return std::nullopt;
  }
  // Both sides are canonical, with links and ".." resolved, so a link inside the folder that
  // points elsewhere is compared by its real target.
  const QString folder = QFileInfo(documentUrl.toLocalFile()).canonicalPath();
  const QFileInfo target(resolved.toLocalFile());
  const QString path = target.canonicalFilePath();
  if (path.isEmpty()) {
    *error = QStringLiteral("%1 does not exist").arg(reference);
    return std::nullopt;
  }
  // The added slash keeps /a/pics2/x.png from counting as inside /a/pics. An empty folder, as for
  // a document that is not on disk, must be refused, since the prefix would shrink to "/" and
  // match every absolute path.
  if (folder.isEmpty() || !path.startsWith(folder + u'/')) {
    *error = QStringLiteral("%1 lies outside the document's folder").arg(reference);
    return std::nullopt;
  }
  return path;
}

std::optional<QByteArray> DocumentLoader::readResource(const QString& reference, const QUrl& documentUrl,
                                                       QString* error) {
  const QString trimmed = reference.trimmed();
  if (trimmed.startsWith(u"data:", Qt::CaseInsensitive)) return decodeDataUri(trimmed, error);
  const auto path = resourcePath(trimmed, documentUrl, error);
  if (!path) return std::nullopt;
  return readLocalFile(*path, error);
}

}  // namespace tavu::svg
