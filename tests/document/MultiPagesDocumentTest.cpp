#include "document/MultiPagesDocument.h"
#include "tests/canvas/CanvasFixture.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>

namespace tavu::test {
namespace {

class MultiPagesDocumentTest : public testing::Test {
 protected:
  QString index(const QByteArray& text) {
    const QString path = folder.filePath("maps/index.html");
    writeFile(path, text);
    return path;
  }
  QString inMaps(const QString& name) const { return folder.filePath("maps") + "/" + name; }
  QTemporaryDir folder;
};

TEST_F(MultiPagesDocumentTest, EachLineWithALinkNamesItsFirstLinksPage) {
  const MultiPagesDocument pages(index("<p>See <a href=\"p1.svg\">one</a> and <a href=\"p2.svg\">two</a></p>\r\n"
                                       "<A HREF=\"capitals.svg\">no</A>\n"
                                       "<a href=\"broken.svg>never closed\r"
                                       "<li><a href=\"sub/p3.svg\">three</a>\n"
                                       "<a href=\"\">folder</a>\n"
                                       "<a  href=\"two-blanks.svg\">no</a>"));
  ASSERT_EQ(pages.getPagesCount(), 3);
  EXPECT_EQ(pages.getPagePath(0), inMaps("p1.svg"));
  EXPECT_EQ(pages.getPagePath(1), inMaps("sub/p3.svg"));
  EXPECT_EQ(pages.getPagePath(2), inMaps(""));
  EXPECT_EQ(pages.getCurrentPageIndex(), 0);
  EXPECT_EQ(pages.getCurrentPagePath(), inMaps("p1.svg"));
}

TEST_F(MultiPagesDocumentTest, TheCurrentPageStaysWithinThePages) {
  MultiPagesDocument pages(index("<a href=\"a.svg\">\n<a href=\"b.svg\">\n<a href=\"c.svg\">\n"));
  EXPECT_EQ(pages.getCurrentPageIndex(), 0);
  for (int outside : {3, -1}) {
    pages.setCurrentPageIndex(outside);
    EXPECT_EQ(pages.getCurrentPageIndex(), 0) << outside;
  }
  pages.setCurrentPageIndex(2);
  EXPECT_EQ(pages.getCurrentPagePath(), inMaps("c.svg"));
  EXPECT_EQ(pages.getPagePath(2), inMaps("c.svg"));
  EXPECT_EQ(pages.getPagePath(3), std::nullopt);
  EXPECT_EQ(pages.getPagePath(-1), std::nullopt);
}

TEST_F(MultiPagesDocumentTest, AnIndexWithoutLinksOrUnreadableHasNoPages) {
  CapturedOutput output;
  for (const QString& path : {index("<html><body>nothing</body></html>\n"), folder.filePath("missing.html")}) {
    MultiPagesDocument pages(path);
    EXPECT_EQ(pages.getPagesCount(), 0) << path.toStdString();
    EXPECT_EQ(pages.getCurrentPagePath(), std::nullopt);
    EXPECT_EQ(pages.getCurrentPageIndex(), -1);
    pages.setCurrentPageIndex(0);
    EXPECT_EQ(pages.getCurrentPageIndex(), -1);
  }
  EXPECT_TRUE(output.text().contains("MultiPagesDocument: cannot read " + folder.filePath("missing.html")));
}

TEST_F(MultiPagesDocumentTest, ANewReadingThatFailsKeepsThePages) {
  MultiPagesDocument pages(index("<a href=\"a.svg\">\n<a href=\"b.svg\">\n"));
  pages.setCurrentPageIndex(1);
  pages.parseIndexFile(folder.filePath("missing.html"));
  EXPECT_EQ(pages.getPagesCount(), 2);
  EXPECT_EQ(pages.getCurrentPageIndex(), 1);
}

TEST_F(MultiPagesDocumentTest, BadBytesAreReplacedAndTheLinesTraced) {
  CapturedOutput output;
  const MultiPagesDocument pages(index("\xff\xfe<a href=\"caf\xc3\xa9.svg\">\n"));
  EXPECT_EQ(pages.getPagePath(0), inMaps(QString::fromUtf8("caf\xc3\xa9.svg")));
  EXPECT_TRUE(output.text().contains(QString::fromUtf8("name: caf\xc3\xa9.svg\n"))) << output.text().toStdString();
  EXPECT_TRUE(output.text().contains("index1: 2\nindex2: 19\n")) << output.text().toStdString();
}

}  // namespace
}  // namespace tavu::test
