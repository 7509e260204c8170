#include "canvas/KestoUtils.h"
#include "document/FileItem.h"
#include "document/NodeHolder.h"
#include "svg/DocumentLoader.h"
#include "tests/canvas/CanvasFixture.h"
#include "tests/support/TestFiles.h"
#include "util/L.h"

namespace tavu::test {
namespace {

TEST(FileItem, ListsSortByNameIgnoringCase) {
  const auto items = FileItem::makeFileItems({"/b/Zeta.tavu", "/a/alpha.tavu", "/c/beta"});
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].toString(), "alpha.tavu");
  EXPECT_EQ(items[0].getPath(), "/a/alpha.tavu");
  EXPECT_EQ(items[1].toString(), "beta");
  EXPECT_EQ(items[2].toString(), "Zeta.tavu");
  EXPECT_TRUE(FileItem::makeFileItems({}).empty());
}

class NodeHolderTest : public testing::Test {
 protected:
  NodeHolderTest() {
    useCatalogue(folder,
                 "\r\n#SVG_DESCRIPTION\r\n\r\ngroup = Gruppe\r\nrectangle = Rechteck\r\nshape = Form\r\n"
                 "\r\n#UI_DESCRIPTION\r\n\r\nempty text = leerer Text\r\ntext = Text\r\n");
    const auto loaded = svg::DocumentLoader::parse(
        "<svg xmlns='http://www.w3.org/2000/svg'>"
        "<rect id='r1'><title>  Door\n</title></rect>"
        "<g/>"
        "<path id='p'> outline <desc>d</desc></path>"
        "<circle id='c'><g/>after</circle>"
        "<text id='words'> two words </text></svg>",
        QUrl::fromLocalFile("/nonexistent/list.svg"));
    EXPECT_TRUE(loaded.ok());
    document = *loaded.document;
  }
  ~NodeHolderTest() override { L::init(QString()); }
  NodeHolder holderOf(const DomNode& node) { return NodeHolder(node, KestoUtils::getTitleAndDescription(node)); }
  DomElement child(int index) {
    DomElement e = document.documentElement().firstChildElement();
    for (int i = 0; i < index; ++i) e = e.nextSiblingElement();
    return e;
  }
  QTemporaryDir folder;
  DomDocument document;
};

TEST_F(NodeHolderTest, AnElementIsNamedByKindTitleOrTextAndId) {
  struct Case {
    int child;
    const char* name;
  } cases[] = {
      {0, "Rechteck. Door. r1"},
      {1, "Gruppe. "},
      {2, "Form. outline. p"},
      {3, "circle. c"},
  };
  for (const Case& c : cases) {
    const NodeHolder holder = holderOf(child(c.child));
    EXPECT_EQ(holder.toString(), QString::fromLatin1(c.name)) << c.child;
    EXPECT_EQ(holder.getType(), NodeHolder::ELEMENT);
    EXPECT_TRUE(holder.isDisplayable());
  }
  EXPECT_EQ(holderOf(child(0)).getTitle().text(), "  Door\n");
  EXPECT_EQ(holderOf(child(2)).getDesc().text(), "d");
}

TEST_F(NodeHolderTest, ATextNodeIsShownWhenItHoldsVisibleText) {
  const NodeHolder words = holderOf(child(4).firstChild());
  EXPECT_EQ(words.toString(), "Text:  two words ");
  EXPECT_EQ(words.getType(), NodeHolder::TEXT);
  EXPECT_TRUE(words.isDisplayable());
  const NodeHolder blank = holderOf(document.createTextNode(" \n\x01 "));
  EXPECT_EQ(blank.toString(), "leerer Text");
  EXPECT_FALSE(blank.isDisplayable());
  const NodeHolder other = holderOf(document.createComment("c"));
  EXPECT_EQ(other.getName(), std::nullopt);
  EXPECT_EQ(other.getType(), NodeHolder::ELEMENT);
}

TEST(NodeHolderNames, OnlyThreeKindsHaveFriendlyNames) {
  EXPECT_EQ(NodeHolder::getFriendlyNodeName("G"), "G");
  EXPECT_EQ(NodeHolder::getFriendlyNodeName("svg:rect"), "svg:rect");
  EXPECT_EQ(NodeHolder::getFriendlyNodeName("circle"), "circle");
}

// Each key the holders ask for is in the committed catalogue.
TEST_F(NodeHolderTest, TheCommittedCatalogueHoldsEveryKey) {
  L::init(sourceFolder() + "/data/lib/locale");
  for (int i = 0; i < 4; ++i) holderOf(child(i));
  holderOf(child(4).firstChild());
  holderOf(document.createTextNode(" "));
  EXPECT_EQ(NodeHolder::getFriendlyNodeName("rect"), "rectangle");
  EXPECT_FALSE(L::getCurrentL()->isModified());
}

}  // namespace
}  // namespace tavu::test
