// Small hostile drawings (generated where large): each must end in a clear
// failure or a drawing cut to the build's budget, never a crash, a hang or
// memory out of proportion to the file.
#include "svg/CompositeNode.h"
#include "svg/DocumentLoader.h"
#include "svg/GraphicsTreeBuilder.h"
#include "svg/Limits.h"
#include "svg/TextNode.h"
#include "tests/support/TestFiles.h"
#include "tests/svg/SvgTestSupport.h"

#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

namespace tavu::svg::test {
namespace {

int countNodes(const GraphicsNode& node) {
  int count = 1;
  if (const auto* group = dynamic_cast<const CompositeNode*>(&node))
    for (const auto& child : group->children()) count += countNodes(*child);
  return count;
}

QByteArray pngChunk(const QByteArray& type, const QByteArray& data, quint32 claimed) {
  QByteArray chunk(4, '\0');
  qToBigEndian(claimed, chunk.data());
  chunk += type + data;
  QByteArray crc(4, '\0');
  qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef*>(chunk.constData() + 4), uInt(chunk.size() - 4))),
               crc.data());
  return chunk + crc;
}

// A PNG signature and header, with no pixels yet.
QByteArray pngHeader(quint32 width, quint32 height) {
  QByteArray header(13, '\0');
  qToBigEndian(width, header.data());
  qToBigEndian(height, header.data() + 4);
  header[8] = 8;  // bits
  header[9] = 2;  // RGB
  return QByteArray::fromHex("89504e470d0a1a0a") + pngChunk("IHDR", header, 13);
}

bool reported(const Built& built, const char* words) {
  for (const QString& error : built.agent->errors)
    if (error.contains(QLatin1String(words))) return true;
  return false;
}

// The tavu.svg warnings of one build.
class SvgWarnings {
public:
  SvgWarnings() {
    messages().clear();
    previous_ = qInstallMessageHandler(&SvgWarnings::keep);
  }
  ~SvgWarnings() { qInstallMessageHandler(previous_); }
  static QStringList& messages() {
    static QStringList all;
    return all;
  }

private:
  static void keep(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (QLatin1String(context.category) == QLatin1String("tavu.svg")) messages().append(message);
  }
  QtMessageHandler previous_;
};

class HostileDrawingTest : public testing::Test {
protected:
  QString write(const QString& name, const QByteArray& bytes) { return tavu::test::writeFileIn(folder_, name, bytes); }
  Built buildFile(const QString& path) {
    const auto loaded = DocumentLoader::loadFile(path);
    EXPECT_TRUE(loaded.ok()) << loaded.error.toStdString();
    return build(loaded.ok() ? tavu::test::readAll(path) : QByteArray(), path);
  }
  QTemporaryDir folder_;
};

TEST_F(HostileDrawingTest, AnSvgImageOfItselfWithoutASizeIsDrawnOnce) {
  const QString path = write("self.svg", svgDocument("<image id='self' xlink:href='self.svg'/>"
                                                     "<rect id='after' width='5' height='5'/>"));
  const auto built = buildFile(path);
  ASSERT_NE(built.tree, nullptr);
  EXPECT_NE(built.node("after"), nullptr);
  EXPECT_NE(built.node("self"), nullptr) << "the drawing shown as its own image";
  EXPECT_EQ(built.agent->errors.filter("a drawing shown as an image loads no files").size(), 1)
      << built.agent->errors.join('\n').toStdString();
}

TEST_F(HostileDrawingTest, SvgImagesEmbeddedInSvgImagesEndAtTheNestingBound) {
  QByteArray image = svgDocument("<rect width='5' height='5'/>");
  for (int level = 0; level < 6; ++level)
    image = svgDocument("<image width='10' height='10' xlink:href='data:image/svg+xml;base64," + image.toBase64() +
                        "'/>");
  const SvgWarnings warnings;
  const auto built = build(image);
  ASSERT_NE(built.tree, nullptr);
  EXPECT_TRUE(SvgWarnings::messages().join('\n').contains("inside more than"));
}

TEST_F(HostileDrawingTest, TextNoInstalledFontCoversIsDrawnAsMissingGlyphs) {
  const auto built = build(svgDocument(
      "<text id='t' x='10' y='50' font-size='20' font-family='No Such Font'>"
      "\xe0\xa4\x95\xe0\xa4\x96 \xf0\x93\x80\x80 \xea\xa6\x84 \xf0\x9e\xa4\x80</text>"));
  auto* text = dynamic_cast<TextNode*>(built.node("t"));
  ASSERT_NE(text, nullptr);
  EXPECT_FALSE(text->outline().isEmpty());
  render(*built.tree, QSize(100, 100));
}

TEST_F(HostileDrawingTest, AFifoIsNeverOpenedForReading) {
  const QString fifo = folder_.filePath("pipe.png");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const auto asDocument = DocumentLoader::loadFile(fifo);
  EXPECT_FALSE(asDocument.ok());
  EXPECT_TRUE(asDocument.error.contains("not a regular file")) << asDocument.error.toStdString();
  const QString path = write("drawing.svg", svgDocument("<image xlink:href='pipe.png' width='10' height='10'/>"
                                                        "<rect id='after' width='5' height='5'/>"));
  const auto built = buildFile(path);
  EXPECT_NE(built.node("after"), nullptr);
  EXPECT_TRUE(reported(built, "not a regular file")) << built.agent->errors.join('\n').toStdString();
}

TEST_F(HostileDrawingTest, AnElementWithTooManyAttributesIsRefusedBeforeItIsRead) {
  auto withAttributes = [](int count) {
    QByteArray attributes;
    for (int i = 0; i < count; ++i) attributes += " a" + QByteArray::number(i) + "='1'";
    // '=' in comments, quoted values and character data are no attributes.
    return svgDocument("<!-- a=1 a=2 --><desc>x=1</desc><rect title='a=b=c'" + attributes +
                       " width='1' height='1'/>");
  };
  EXPECT_TRUE(DocumentLoader::parse(withAttributes(limits::MAX_ATTRIBUTES - 3), QUrl()).ok());
  const auto crowded = DocumentLoader::parse(withAttributes(50000), QUrl());
  EXPECT_FALSE(crowded.ok());
  EXPECT_TRUE(crowded.error.contains("line 1: an element has more than")) << crowded.error.toStdString();
}

// A document whose DOCTYPE declares the given entities.
QByteArray withEntities(const QByteArray& declarations, const QByteArray& content) {
  return "<!DOCTYPE svg [" + declarations + "]>" + svgDocument(content);
}

TEST_F(HostileDrawingTest, EntityReferencesThatExpandTooFarAreRefusedBeforeTheyAreRead) {
  const QByteArray long4000 = "<!ENTITY e '" + QByteArray(4000, 'x') + "'>";
  // 60 references to 60 characters: 3,600 each, under the reader's own limit for one entity.
  const QByteArray nested = "<!ENTITY a '" + QByteArray(60, 'x') + "'><!ENTITY b '" + QByteArray("&a;").repeated(60) + "'>";
  QByteArray chain = "<!ENTITY e0 'x'>";
  for (int i = 1; i <= 100; ++i) chain += "<!ENTITY e" + QByteArray::number(i) + " '&e" + QByteArray::number(i - 1) + ";'>";
  const struct {
    const char* name;
    QByteArray document;
  } cases[] = {
      // 0.9 MB: the reader would expand the text to 1.2 G characters.
      {"one text", withEntities(long4000, "<desc>" + QByteArray("&e;").repeated(300000) + "</desc>")},
      {"nested entities", withEntities(nested, "<desc>" + QByteArray("&b;").repeated(20000) + "</desc>")},
      {"attribute values of many elements",
       withEntities(long4000, QByteArray("<g a='&e;&e;&e;&e;' b=\"&e;&e;&e;&e;\"/>").repeated(2500))},
      {"a parameter entity declaring the entity",
       withEntities("<!ENTITY % p \"" + long4000 + "\"> %p;", "<desc>" + QByteArray("&e;").repeated(17000) + "</desc>")},
      {"a parameter entity of the same name",
       withEntities("<!ENTITY % e 'x'>" + long4000, "<desc>" + QByteArray("&e;").repeated(17000) + "</desc>")},
      // The reader keeps each declaration a parameter entity reference makes.
      {"a parameter entity referred to in the DOCTYPE",
       withEntities("<!ENTITY % p \"" + long4000 + "\">" + QByteArray("%p;").repeated(17000), "<desc>&e;</desc>")},
      {"a cycle", withEntities("<!ENTITY a 'x&b;'><!ENTITY b 'y&a;'>", "<desc>&a;</desc>")},
      {"a chain 100 deep", withEntities(chain, "<desc>&e100;</desc>")},
  };
  for (const auto& c : cases) {
    const auto loaded = DocumentLoader::parse(c.document, QUrl());
    EXPECT_FALSE(loaded.ok()) << c.name;
    EXPECT_TRUE(loaded.error.contains("the document's entity references expand to more than 67108864 characters"))
        << c.name << ": " << loaded.error.toStdString();
  }
}

TEST_F(HostileDrawingTest, DocumentsWithOrdinaryEntitiesLoad) {
  // Entities as drawing programs write them, references in comments and
  // CDATA (not expanded), predefined entities and character references.
  const QByteArray declarations = "<!ENTITY ns_svg 'http://www.w3.org/2000/svg'><!ENTITY name 'Map &amp; key'>"
                                  "<!ENTITY title '&name; &#x2013; &lt;north&gt;'><!ENTITY e '" +
                                  QByteArray(4000, 'x') + "'>";
  const QByteArray document = "<!DOCTYPE svg [" + declarations + "]><svg xmlns='&ns_svg;'><title id='t'>&title;</title>"
                              "<!-- " + QByteArray("&e;").repeated(30000) + " --><desc><![CDATA[" +
                              QByteArray("&e;").repeated(30000) + "]]></desc><desc id='d' a='&e;'>" +
                              QByteArray("&e;").repeated(1000) + "</desc></svg>";
  const auto loaded = DocumentLoader::parse(document, QUrl());
  ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
  const DomElement root = loaded.document->documentElement();
  EXPECT_EQ(root.firstChildElement("title").text(), QString::fromUtf8("Map & key \u2013 <north>"));
  EXPECT_EQ(root.lastChildElement("desc").text().size(), 4000 * 1000);
  EXPECT_EQ(root.lastChildElement("desc").attribute("a").size(), 4000);
}

TEST_F(HostileDrawingTest, CopiesAreCutAtTheirBudgetAndTheCutIsReported) {
  // use: each level uses the one below ten times (10^6 copies unbounded).
  QByteArray fanOut = "<defs><rect id='l0' width='1' height='1'/>";
  for (int level = 1; level <= 6; ++level) {
    fanOut += "<g id='l" + QByteArray::number(level) + "'>";
    for (int i = 0; i < 10; ++i) fanOut += "<use xlink:href='#l" + QByteArray::number(level - 1) + "'/>";
    fanOut += "</g>";
  }
  fanOut += "</defs><use id='top' xlink:href='#l6'/>";
  // markers: one instance per vertex of a long polyline.
  QByteArray points;
  for (int i = 0; i < limits::MAX_COPIED_NODES; ++i) points += QByteArray::number(i % 100) + ",5 ";
  const QByteArray markers = "<marker id='m'><circle r='1'/></marker>"
                             "<polyline id='top' fill='none' stroke='black' marker-mid='url(#m)' points='" +
                             points + "'/>";
  // patterns: fifty inherit the content of one through href.
  QByteArray patterns = "<pattern id='p' width='1' height='1'>" + QByteArray("<rect width='1' height='1'/>").repeated(1000) +
                        "</pattern>";
  for (int i = 0; i < 50; ++i) {
    const QByteArray id = "p" + QByteArray::number(i);
    patterns += "<pattern id='" + id + "' xlink:href='#p'/><rect width='5' height='5' fill='url(#" + id + ")'/>";
  }
  patterns += "<rect id='top' width='5' height='5'/>";
  const int ownNodes = 3;  // the canvas, the top element and its group of markers
  for (const QByteArray& content : {fanOut, markers, patterns}) {
    // What the document's own elements make after the cut is still built.
    const auto built = build(svgDocument(content + "<rect id='after' width='5' height='5'/>"));
    ASSERT_NE(built.tree, nullptr);
    EXPECT_NE(built.node("top"), nullptr);
    EXPECT_NE(built.node("after"), nullptr);
    EXPECT_LE(countNodes(*built.canvas()), limits::MAX_COPIED_NODES + ownNodes + 1);
    EXPECT_TRUE(reported(built, "elements in use copies, markers and svg images; the rest is left out"))
        << built.agent->errors.join('\n').toStdString();
  }
}

TEST_F(HostileDrawingTest, ARingOfPatternsEachNamingTheNextTwiceIsCutOnce) {
  // Cut patterns are not kept for later uses, yet within one round each is cut once, not 2^24 times.
  const int ring = 24;
  QByteArray patterns;
  for (int i = 0; i < ring; ++i) {
    const QByteArray next = "url(#p" + QByteArray::number((i + 1) % ring) + ")";
    patterns += "<pattern id='p" + QByteArray::number(i) + "' patternUnits='userSpaceOnUse' width='10' height='10'>"
                "<rect width='5' height='10' fill='" + next + "'/><rect x='5' width='5' height='10' fill='" + next +
                "' stroke='black'/></pattern>";
  }
  const auto built = build(svgDocument(patterns + "<rect id='top' width='50' height='50' fill='url(#p0)'/>"));
  ASSERT_NE(built.tree, nullptr);
  EXPECT_NE(built.node("top"), nullptr);
  EXPECT_FALSE(reported(built, "left out")) << built.agent->errors.join('\n').toStdString();
}

TEST_F(HostileDrawingTest, TextCopiedThroughTrefIsCutAtTheBudgetOfCopies) {
  const QByteArray words = QByteArray("word ").repeated(3000);
  QByteArray own;
  for (int i = 0; i < 10; ++i) own += "<text id='own" + QByteArray::number(i) + "' y='10'>" + words + "</text>";
  const auto plain = build(svgDocument(own));
  EXPECT_TRUE(plain.agent->errors.isEmpty()) << plain.agent->errors.join('\n').toStdString();
  EXPECT_NE(plain.node("own9"), nullptr) << "own text is bounded by the file, not by the budget of copies";
  QByteArray copied = "<defs><text id='words'>" + words + "</text></defs>";
  for (int i = 0; i < 10; ++i) copied += "<text y='10'><tref xlink:href='#words'/></text>";
  const auto built = build(svgDocument(copied + "<text id='after' y='10'>after</text>"));
  EXPECT_NE(built.node("after"), nullptr);
  EXPECT_TRUE(reported(built, "characters of text in use copies and svg images; the rest is left out"))
      << built.agent->errors.join('\n').toStdString();
}

TEST_F(HostileDrawingTest, ImagesAreCheckedBeforeTheyAreDecoded) {
  // A chunk that claims two gigabytes.
  write("claim.png", pngHeader(100, 100) + pngChunk("zTXt", QByteArray(2000, 'x'), 0x7ffffff0));
  // A small file whose header claims 5,000 x 5,000 pixels.
  const QByteArray row(1 + 5000 * 3, '\0');
  write("wide.png", pngHeader(5000, 5000) + pngChunk("IDAT", qCompress(row).mid(4), quint32(qCompress(row).size() - 4)) +
                        pngChunk("IEND", {}, 0));
  for (const char* name : {"claim.png", "wide.png"}) {
    const QString path =
        write("drawing.svg", svgDocument("<image xlink:href='" + QByteArray(name) + "'/><rect id='after' width='5' height='5'/>"));
    const auto built = buildFile(path);
    EXPECT_NE(built.node("after"), nullptr);
    EXPECT_TRUE(reported(built, "cannot be read or is too large")) << name;
  }
}

// Plain drawings as maps made from survey data are: large, but each element
// drawn once.
QByteArray smallRects(int count) {
  QByteArray rects;
  for (int i = 0; i < count; ++i)
    rects += "<rect x='" + QByteArray::number(i % 100) + "' y='" + QByteArray::number(i / 600) +
             "' width='0.5' height='0.5' fill='#4080c0'/>";
  return rects;
}

// Titled groups of titled rects, paths, circles, polylines and texts, with gradients.
QByteArray mixedElements(int count) {
  QByteArray content = "<defs><linearGradient id='lg'><stop offset='0' stop-color='red'/>"
                       "<stop offset='1' stop-color='blue'/></linearGradient></defs>";
  int elements = 4;
  for (int group = 0; elements < count; ++group) {
    content += "<g><title>group " + QByteArray::number(group) + "</title>";
    elements += 2;
    for (int kind = 0; kind < 5 && elements < count; ++kind, elements += 2) {
      const QByteArray at = QByteArray::number(group % 100), title = "<title>item</title>";
      static const char* const shapes[] = {
          "<rect x='@' y='1' width='0.8' height='0.8' fill='url(#lg)'>", "<path d='M@ 1 l1 0 l-0.5 -1z'>",
          "<circle cx='@' cy='1' r='0.4'>", "<polyline points='@,1 5,5 3,3' fill='none' stroke='black'>",
          "<text x='@' y='1' font-size='1'>T"};
      static const char* const ends[] = {"</rect>", "</path>", "</circle>", "</polyline>", "</text>"};
      content += QByteArray(shapes[kind]).replace('@', at) + (kind == 4 ? QByteArray::number(group) : "") + title +
                 ends[kind];
    }
    content += "</g>";
  }
  return content;
}

// Elements that are drawn but have no node.
int drawnElementsWithoutNode(const Built& built) {
  static const QSet<QString> drawn = {"g", "rect", "path", "circle", "polyline", "text"};
  int missing = 0;
  QList<DomElement> pending{built.context->document()->documentElement()};
  while (!pending.isEmpty()) {
    const DomElement element = pending.takeLast();
    if (drawn.contains(element.localName()) && !built.context->graphicsNode(element)) ++missing;
    for (DomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
      pending.append(child);
  }
  return missing;
}

TEST_F(HostileDrawingTest, PlainDrawingsUpToTheElementLimitAreBuiltWhole) {
  const struct {
    const char* name;
    QByteArray content;
  } drawings[] = {
      {"60,000 small rects", smallRects(60000)},
      {"100,000 elements of every kind", mixedElements(100000)},
      {"299,000 empty groups", QByteArray("<g/>").repeated(299000)},
  };
  for (const auto& drawing : drawings) {
    const auto built = build(svgDocument(drawing.content));
    ASSERT_NE(built.tree, nullptr) << drawing.name;
    EXPECT_TRUE(built.agent->errors.isEmpty()) << drawing.name << ": " << built.agent->errors.join('\n').toStdString();
    EXPECT_EQ(drawnElementsWithoutNode(built), 0) << drawing.name;
  }
}

TEST_F(HostileDrawingTest, DroppedContentIsLoggedOncePerKindOfProblem) {
  const SvgWarnings warnings;
  const auto built = build(svgDocument("<frobnicate/><foreignObject/><use xlink:href='#nowhere'/>"
                                       "<rect width='5' height='5' fill='url(#nothing)'/>"
                                       "<rect id='kept' width='5' height='5' clip-path='url(#none)'/>"
                                       "<g><title>not drawn, not reported</title><desc/></g>"));
  EXPECT_NE(built.node("kept"), nullptr);
  const QStringList& messages = SvgWarnings::messages();
  ASSERT_EQ(messages.size(), 2) << messages.join('\n').toStdString();
  EXPECT_TRUE(messages[0].contains("<frobnicate>")) << messages[0].toStdString();
  EXPECT_TRUE(messages[1].contains("#nowhere")) << messages[1].toStdString();
  EXPECT_TRUE(messages[1].contains("drawing.svg")) << messages[1].toStdString();
}

}  // namespace
}  // namespace tavu::svg::test
