// Bad input: each ends in a clear failure or a drawing without the bad
// part, and nothing but the document, files beside it and data: URIs is read.
#include "svg/DocumentLoader.h"
#include "svg/GraphicsTreeBuilder.h"
#include "svg/ImageNode.h"
#include "svg/Limits.h"
#include "tests/support/TestFiles.h"
#include "tests/svg/SvgTestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zlib.h>

namespace tavu::svg::test {
namespace {

QByteArray gzip(const QByteArray& data) {
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
  QByteArray out(int(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
  stream.avail_in = uInt(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = uInt(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(qsizetype(stream.total_out));
  deflateEnd(&stream);
  return out;
}

QByteArray pngBytes(const QColor& color) {
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

class DocumentLoaderTest : public testing::Test {
protected:
  QString write(const QString& name, const QByteArray& bytes) { return tavu::test::writeFileIn(folder_, name, bytes); }
  QTemporaryDir folder_;
};

TEST_F(DocumentLoaderTest, ReadsPlainCompressedAndGzippedDocuments) {
  const QByteArray svg = svgDocument("<rect width='10' height='10'/>");
  for (const auto& [name, bytes] : {std::pair{"plain.svg", svg}, {"packed.svgz", gzip(svg)}, {"packed.svg", gzip(svg)}}) {
    const auto loaded = DocumentLoader::loadFile(write(QString::fromLatin1(name), bytes));
    EXPECT_TRUE(loaded.ok()) << name << ": " << loaded.error.toStdString();
  }
}

struct BadDocument {
  const char* name;
  QByteArray bytes;
  const char* reason;  // a word of the report
};

TEST_F(DocumentLoaderTest, BadDocumentsFailWithAReason) {
  QByteArray deep = "<svg xmlns='http://www.w3.org/2000/svg'>";
  for (int i = 0; i < 100000; ++i) deep += "<g>";
  QByteArray many = "<svg xmlns='http://www.w3.org/2000/svg'>";
  for (int i = 0; i <= limits::MAX_ELEMENTS; ++i) many += "<g/>";
  many += "</svg>";
  // Each reference expands to 4,000 characters: 17,000 of them pass the bound.
  const QByteArray expanding = "<!DOCTYPE svg [<!ENTITY e '" + QByteArray(4000, 'x') +
                               "'>]><svg xmlns='http://www.w3.org/2000/svg'><desc a='" +
                               QByteArray("&e;").repeated(17000) + "'/></svg>";
  const BadDocument cases[] = {
      {"malformed", "<svg xmlns='http://www.w3.org/2000/svg'><rect></svg>", "line"},
      {"not svg", "<html xmlns='http://www.w3.org/1999/xhtml'/>", "not an SVG document"},
      {"empty", "", "line"},
      {"damaged gzip", gzip(svgDocument("<rect/>")).left(20), "damaged"},
      {"entity bomb",
       "<!DOCTYPE svg [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>"
       "<!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'><!ENTITY d '&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;'>"
       "<!ENTITY e '&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;'><!ENTITY f '&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;'>"
       "<!ENTITY g '&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;'><!ENTITY h '&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;'>]>"
       "<svg xmlns='http://www.w3.org/2000/svg'><text>&h;</text></svg>",
       "ntit"},
      {"deep", deep, "nested"},
      {"many elements", many, "more than"},
      {"entity expansion", expanding, "expand to more than"},
  };
  for (const auto& c : cases) {
    const auto loaded = DocumentLoader::parse(c.bytes, QUrl::fromLocalFile(folder_.filePath("x.svg")));
    EXPECT_FALSE(loaded.ok()) << c.name;
    EXPECT_TRUE(loaded.error.contains(QString::fromLatin1(c.reason))) << c.name << ": " << loaded.error.toStdString();
  }
}

TEST_F(DocumentLoaderTest, DocumentsUpToTheElementLimitLoad) {
  const int groups = 299000;
  const auto loaded = DocumentLoader::parse(svgDocument(QByteArray("<g/>").repeated(groups)), QUrl());
  ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
  EXPECT_EQ(loaded.document->documentElement().childNodes().count(), groups);
}

// The reader alone refuses a prefixed name in an entity's value when the
// prefix is declared outside it.
TEST_F(DocumentLoaderTest, EntitiesExpandToElementsWithPrefixedNames) {
  const struct {
    const char* name;
    QByteArray entities;
    QByteArray content;
  } cases[] = {
      {"direct", "<!ENTITY r \"<use id='u' xlink:href='#x'/>\">", "<g>&r;</g>"},
      {"through another entity", "<!ENTITY r \"<use id='u' xlink:href='#x'/>\"><!ENTITY o '&r;'>", "<g>&o;</g>"},
      {"with a reference in an attribute",
       "<!ENTITY h '#x'><!ENTITY r \"<use id='u' xlink:href='&h;'/>\">", "<g>&r;</g>"},
  };
  for (const auto& c : cases) {
    const QByteArray bytes = "<!DOCTYPE svg [" + c.entities +
                             "]><svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'>"
                             "<!-- &r; -->" + c.content + "</svg>";
    const auto loaded = DocumentLoader::parse(bytes, QUrl());
    ASSERT_TRUE(loaded.ok()) << c.name << ": " << loaded.error.toStdString();
    const DomElement use = loaded.document->documentElement().firstChildElement().firstChildElement();
    EXPECT_EQ(use.localName(), QStringLiteral("use")) << c.name;
    EXPECT_EQ(use.namespaceURI(), QStringLiteral("http://www.w3.org/2000/svg")) << c.name;
    EXPECT_EQ(use.attributeNS(QStringLiteral("http://www.w3.org/1999/xlink"), QStringLiteral("href")), u"#x") << c.name;
  }
}

TEST_F(DocumentLoaderTest, ExternalEntitiesAreNeverRead) {
  write("secret.txt", "TOP-SECRET");
  const QString path = write("entity.svg",
                             "<!DOCTYPE svg [<!ENTITY x SYSTEM 'secret.txt'>]>"
                             "<svg xmlns='http://www.w3.org/2000/svg'><text>&x;</text></svg>");
  const auto loaded = DocumentLoader::loadFile(path);
  EXPECT_FALSE(loaded.ok());
  EXPECT_TRUE(loaded.error.contains("external entity")) << loaded.error.toStdString();
}

TEST_F(DocumentLoaderTest, HugeFilesAndInflationBombsAreRefused) {
  // Hundreds of megabytes on disk, made sparse so the test stays quick.
  const QString huge = folder_.filePath("huge.svg");
  {
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(svgDocument(""));
    ASSERT_TRUE(file.resize(300LL * 1024 * 1024));
  }
  const auto big = DocumentLoader::loadFile(huge);
  EXPECT_FALSE(big.ok());
  EXPECT_TRUE(big.error.contains("too large")) << big.error.toStdString();
  // A small file that inflates past the bound.
  const QByteArray padding(limits::MAX_DOCUMENT_BYTES + 1024, ' ');
  const auto bomb = DocumentLoader::parse(gzip(svgDocument("") + padding), QUrl());
  EXPECT_FALSE(bomb.ok());
  EXPECT_TRUE(bomb.error.contains("inflates")) << bomb.error.toStdString();
}

TEST_F(DocumentLoaderTest, OnlyFilesBesideTheDocumentAndDataUrisAreRead) {
  QTemporaryDir outside;
  tavu::test::writeFile(outside.filePath("outside.png"), pngBytes(Qt::red));
  write("beside.png", pngBytes(Qt::green));
  write("sub/below.png", pngBytes(Qt::green));
  const QString relativeOutside = QDir(folder_.path()).relativeFilePath(outside.filePath("outside.png"));
  const QByteArray data = "data:image/png;base64," + pngBytes(Qt::blue).toBase64();
  const QString path = write("links.svg", svgDocument(
      "<image id='beside' xlink:href='beside.png' width='10' height='10'/>"
      "<image id='below' xlink:href='sub/below.png' width='10' height='10'/>"
      "<image id='data' xlink:href='" + data + "' width='10' height='10'/>"
      "<image id='up' xlink:href='" + relativeOutside.toUtf8() + "' width='10' height='10'/>"
      "<image id='absolute' xlink:href='file://" + outside.filePath("outside.png").toUtf8() + "' width='10' height='10'/>"
      "<image id='network' xlink:href='http://127.0.0.1:9/x.png' width='10' height='10'/>"
      "<image id='missing' xlink:href='nothing.png' width='10' height='10'/>"
      "<use id='foreign' xlink:href='other.svg#shape'/>"));
  const auto loaded = DocumentLoader::loadFile(path);
  ASSERT_TRUE(loaded.ok());
  auto agent = std::make_shared<RecordingUserAgent>();
  BridgeContext context(loaded.document, loaded.url, agent);
  GraphicsTreeBuilder builder(context);
  const auto tree = builder.build();
  auto nodeOf = [&](const char* id) { return context.graphicsNode(context.elementById(QString::fromLatin1(id))); };
  for (const char* drawn : {"beside", "below", "data"}) EXPECT_NE(dynamic_cast<ImageNode*>(nodeOf(drawn)), nullptr) << drawn;
  for (const char* refused : {"up", "absolute", "network", "missing"}) EXPECT_EQ(nodeOf(refused), nullptr) << refused;
  EXPECT_EQ(nodeOf("foreign"), nullptr);
  EXPECT_EQ(agent->errors.size(), 4) << agent->errors.join('\n').toStdString();
  EXPECT_TRUE(agent->errors.join('\n').contains("outside the document's folder"));
  EXPECT_TRUE(agent->errors.join('\n').contains("not a local file") ||
              agent->errors.join('\n').contains("origin"));
}

TEST_F(DocumentLoaderTest, OnlyLocalDocumentsAreOpened) {
  const auto loaded = DocumentLoader::load(QUrl(QStringLiteral("http://127.0.0.1:9/drawing.svg")));
  EXPECT_FALSE(loaded.ok());
  EXPECT_TRUE(loaded.error.contains("local")) << loaded.error.toStdString();
  const auto missing = DocumentLoader::loadFile(folder_.filePath("none.svg"));
  EXPECT_FALSE(missing.ok());
  EXPECT_TRUE(missing.error.contains("cannot open")) << missing.error.toStdString();
}

}  // namespace
}  // namespace tavu::svg::test
