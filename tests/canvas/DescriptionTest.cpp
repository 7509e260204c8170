#include "canvas/KestoCanvas.h"
#include "tests/canvas/CanvasFixture.h"
#include "tests/support/TestFiles.h"
#include "util/L.h"

namespace tavu::test {
namespace {

const QByteArray HOUSE = "<svg xmlns='http://www.w3.org/2000/svg' id='house' viewBox='0 0 100 100'>"
                         "<title>House</title>"
                         "<g id='roof'><title>Roof</title><rect id='tile' width='5' height='5'/>"
                         "<g id='ridge'><rect id='deep' width='5' height='5'/></g></g>"
                         "<rect id='wall' width='5' height='5'/>"
                         "<g id='porch'><title><!--Porch--></title><rect id='step' width='5' height='5'/></g>"
                         "<g id='odd'><title><tspan>x</tspan></title><rect id='oddChild' width='5' height='5'/></g>"
                         "<text id='hello' x='5' y='50'>Hello<tspan>World</tspan></text>"
                         "</svg>";

using ElementDescriptionTest = CanvasFixture;

TEST_F(ElementDescriptionTest, ClimbsToTheFirstTitleBelowTheRoot) {
  load(HOUSE);
  struct Case {
    const char* id;
    const char* description;
  } cases[] = {
      {"tile", "Roof"},    {"deep", "Roof"},     {"wall", ""},      {"house", "House"},
      {"step", "Porch"},   {"oddChild", ""},     {"hello", "Hello World  "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(canvas->getElementDescription(element(c.id)), QString::fromLatin1(c.description)) << c.id;
  EXPECT_EQ(canvas->getElementDescription(DomElement()), std::nullopt);
}

TEST_F(ElementDescriptionTest, ElementsWithTitleInPreOrder) {
  load(HOUSE);
  QList<DomElement> found;
  KestoCanvas::getElementsWithTitle(canvas->getRootElement(), found);
  EXPECT_EQ(found, QList<DomElement>({element("roof"), element("porch"), element("odd")}));
}

// Words of a catalogue of their own show that every text is looked up.
const QByteArray WORDS =
    "\r\n#MESSAGE\r\n\r\n"
    "description = Beschreibung\r\nno description = keine Beschreibung\r\nnode = Knoten\r\n"
    "nothing selected = nichts\r\nSelected nodes count: = Anzahl:\r\ntext: = Text:\r\ntitle = Titel\r\n";

class FullDescriptionTest : public CanvasFixture {
 protected:
  FullDescriptionTest() { useCatalogue(folder, WORDS); }
  ~FullDescriptionTest() override { L::init(QString()); }
};

const QByteArray LABELLED = drawing(
    "<g id='g'><title>A</title><desc>  b c  </desc><rect id='inside' width='10' height='10'/></g>"
    "<rect id='alone' x='20' width='10' height='10'/>"
    "<g id='onlyDesc'><desc><tspan>d</tspan></desc></g>"
    "<text id='t' x='5' y='50'>Hello<tspan>World</tspan></text>");

TEST_F(FullDescriptionTest, TitleAndDescOfTheElementOrOfItsNearestAncestor) {
  load(LABELLED);
  struct Case {
    const char* id;
    const char* description;
  } cases[] = {
      {"g", " Titel: A.Beschreibung: b c"},
      {"inside", " Titel: A.Beschreibung: b c"},
      {"alone", "keine Beschreibung"},
      {"onlyDesc", ".Beschreibung: d"},
      {"t", "Text: Hello World  "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(canvas->getFullDescription(element(c.id)), QString::fromLatin1(c.description)) << c.id;
}

TEST_F(FullDescriptionTest, TheSelectionReportNamesEveryNode) {
  load(LABELLED);
  EXPECT_EQ(canvas->getDescription(), "nichts");
  canvas->setSelectedNode(node("t"));
  EXPECT_EQ(canvas->getDescription(), "Text: Hello World  ");
  canvas->addNodeToSelection(node("inside"));
  canvas->addNodeToSelection(node("alone"));
  EXPECT_EQ(canvas->getDescription(),
            "Anzahl: 3.  Knoten1: Text: Hello World  . Knoten2:  Titel: A.Beschreibung: b c. "
            "Knoten3: keine Beschreibung.");
}

// Each key the descriptions ask for is in the committed catalogue.
TEST_F(ElementDescriptionTest, TheCommittedCatalogueHoldsEveryKey) {
  L::init(sourceFolder() + "/data/lib/locale");
  load(LABELLED);
  canvas->getDescription();
  for (const char* id : {"t", "inside", "alone"}) canvas->addNodeToSelection(node(id));
  canvas->getDescription();
  canvas->getFullDescription(element("onlyDesc"));
  EXPECT_FALSE(L::getCurrentL()->isModified());
  L::init(QString());
}

}  // namespace
}  // namespace tavu::test
