// Find Element: the chooser of titled elements, the direction words that
// lead a touch towards the chosen one, "found:" and the pause after it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>

#include "barcode/BarcodePaths.h"
#include "canvas/KestoCanvas.h"
#include "main/Dlg_FindElement.h"
#include "main/FindElementListener.h"
#include "params/Preferences.h"
#include "speechui/SList.h"
#include "svg/BridgeContext.h"
#include "tests/main/MainFixture.h"
#include "tests/main/ModalDialog.h"
#include "tests/support/QStringPrinter.h"

namespace tavu::test {
namespace {

using testing::ElementsAre;

const QByteArray SHAPES = drawing(
    "<g id='house'><title>House</title>"
    "<rect id='wall' x='100' y='100' width='200' height='200' fill='#f4a3a3'/>"
    "<rect id='door' x='180' y='220' width='40' height='80' fill='brown'><title>Door</title></rect></g>"
    "<circle id='tree' cx='700' cy='700' r='80' fill='green'><title>Tree</title></circle>"
    "<rect x='500' y='100' width='100' height='100' fill='blue'><title></title></rect>"
    "<defs><rect id='hidden' width='10' height='10'><title>Template</title></rect></defs>"
    "<rect x='800' y='100' width='50' height='50' display='none'><title>Nothing</title></rect>");

const QByteArray UNTITLED = drawing("<rect x='100' y='100' width='200' height='200'/>");

class FindElement : public MainFixture {
 protected:
  void SetUp() override {
    Preferences::PointerSize.setValue(int64_t{10});
    start({write("shapes.svg", SHAPES)});
  }
  KestoCanvas& canvas() const { return main->getCanvas(); }
  Main::FindElementListener& listener() const { return main->getFindElementListener(); }
  void touch(const QPointF& point) {
    press(point);
    release(point);
  }
  // F3, then the act on the chooser.
  void find(std::function<void(Dlg_FindElement&)> act) {
    whenOpen<Dlg_FindElement>(act);
    main->getMenuItem("Find Element")->trigger();
  }
  // F3, Down to the entry, Return.
  void findEntry(int row) {
    find([row](Dlg_FindElement& dialog) {
      for (int i = 0; i <= row; ++i) QTest::keyClick(&dialog.getList(), Qt::Key_Down);
      QTest::keyClick(&dialog.getList(), Qt::Key_Return);
    });
  }
  // Space, the Selection Mode command.
  void space() { main->getMenuItem("Selection Mode")->trigger(); }
  static QStringList entries(const Dlg_FindElement& dialog) {
    QStringList texts;
    for (int i = 0; i < dialog.getList().count(); ++i) texts.append(dialog.getList().item(i)->text());
    return texts;
  }
};

TEST(FindElementDirection, NamesTheWayFromTheTouchTowardsTheCentre) {
  // Touches around a centre at (100, 100), the ties included.
  const struct {
    int x, y;
    const char* word;
  } cases[] = {{150, 120, "left"}, {110, 40, "down"},  {90, 180, "up"},    {20, 110, "right"},
               {150, 150, "up"},   {50, 50, "right"},  {150, 50, "down"},  {50, 150, "right"},
               {100, 100, "right"}};
  for (const auto& c : cases)
    EXPECT_STREQ(Main::FindElementListener::directionWord(c.x - 100, c.y - 100), c.word) << c.x << ", " << c.y;
}

TEST_F(FindElement, ListsTheTitledElementsInDocumentOrderAndSpeaksTheListAsItOpens) {
  find([&](Dlg_FindElement& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Select Element To Find");
    EXPECT_THAT(entries(dialog), ElementsAre("House", "Door", "Tree", "", "Template", "Nothing"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return spoken().contains("List: list of elements,selected: none"); }))
        << spoken().join(" | ").toStdString();
    QTest::keyClick(&dialog.getList(), Qt::Key_Down);
    EXPECT_EQ(spoken().last(), "House");
    QTest::keyClick(&dialog.getList(), Qt::Key_Escape);
  });
  EXPECT_EQ(spoken().last(), "House");
}

TEST_F(FindElement, DirectionWordsLeadToALeafAndATouchOnItSaysFound) {
  findEntry(2);
  EXPECT_EQ(spoken().last(), "Finding Element: Tree. Press space to finish.");
  EXPECT_EQ(canvas().getSelectedElement().attribute("id"), "tree");
  const struct {
    QPointF at;
    const char* heard;
  } touches[] = {{{950, 720}, "left"}, {{700, 300}, "down"}, {{690, 950}, "up"}, {{300, 700}, "right"}};
  for (const auto& t : touches) {
    touch(t.at);
    EXPECT_EQ(spoken().last(), t.heard) << t.at.x() << ", " << t.at.y();
  }
  // Within PointerSize of the outline.
  touch({700, 625});
  EXPECT_EQ(spoken().last(), "found: Tree");
  EXPECT_TRUE(listener().isPausing());
}

TEST_F(FindElement, ATouchOnAShapeInsideATitledGroupFindsTheGroup) {
  findEntry(0);
  EXPECT_EQ(spoken().last(), "Finding Element: House. Press space to finish.");
  touch({120, 120});  // the wall, which has no title of its own
  EXPECT_EQ(spoken().last(), "found: House");
}

TEST_F(FindElement, TouchesDuringThePauseAreIgnoredAndSelectionModeReturnsAfterIt) {
  findEntry(2);
  touch({700, 700});
  const QStringList heard = spoken();
  touch({120, 120});
  touch({700, 700});
  EXPECT_EQ(spoken(), heard);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !listener().isPausing(); }, 2 * Main::FindElementListener::FOUND_PAUSE_MS));
  EXPECT_EQ(spoken(), heard);  // without a word
  touch({120, 120});
  EXPECT_EQ(spoken().last(), "House");  // selection mode answers
  EXPECT_EQ(canvas().getSelectedElement().attribute("id"), "wall");
}

TEST_F(FindElement, SpaceEndsTheSearchAndThePauseAtOnceAndTheElementStaysSelected) {
  findEntry(2);
  EXPECT_EQ(canvas().cursor().shape(), Qt::BitmapCursor);  // the find cursor
  space();
  EXPECT_EQ(canvas().cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(spoken().last(), "Selection mode");
  EXPECT_EQ(canvas().getSelectedElement().attribute("id"), "tree");
  touch({120, 120});
  EXPECT_EQ(spoken().last(), "House");

  // A new search; its hit's pause is ended by Space, and its timer with it.
  findEntry(2);
  touch({700, 700});
  ASSERT_TRUE(listener().isPausing());
  space();
  EXPECT_FALSE(listener().isPausing());
  EXPECT_EQ(spoken().last(), "Selection mode");
  findEntry(0);
  touch({950, 950});
  EXPECT_EQ(spoken().last(), "left");
}

TEST_F(FindElement, TheCentreFollowsTheView) {
  findEntry(2);
  const QPoint pixel = onCanvas({600, 700});
  QTest::mouseClick(&canvas(), Qt::LeftButton, {}, pixel);
  EXPECT_EQ(spoken().last(), "right");
  // The tree now shows left of that pixel.
  canvas().setViewPort(500, 0, 1000, 1000);
  QTest::mouseClick(&canvas(), Qt::LeftButton, {}, pixel);
  EXPECT_EQ(spoken().last(), "left");
}

TEST_F(FindElement, ASearchWhoseElementLeftTheCanvasEnds) {
  findEntry(2);
  // Another drawing shown without the program's load, as a page is.
  const svg::BridgeContext* before = canvas().getBridgeContext();
  canvas().loadSVGDocument(QUrl::fromLocalFile(write("other.svg", SHAPES)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return canvas().getBridgeContext() != before; }, 10000));
  touch({950, 950});
  EXPECT_NE(spoken().last(), "left");
  touch({120, 120});
  EXPECT_EQ(spoken().last(), "House");
}

TEST_F(FindElement, NoChosenEntryOrAnElementThatIsNotDrawnEndsWithAMessage) {
  const struct {
    const char* name;
    std::function<void(Dlg_FindElement&)> act;
    const char* heard;
  } cases[] = {
      {"OK without an entry", [](Dlg_FindElement& d) { QTest::keyClick(&d.getList(), Qt::Key_Return); },
       "no element selected!"},
      {"close box", [](Dlg_FindElement& d) { d.close(); }, "no element selected!"},
      {"in defs",
       [](Dlg_FindElement& d) {
         d.getList().setCurrentRow(4);
         QTest::keyClick(&d.getList(), Qt::Key_Return);
       },
       "This element is not drawn."},
      {"display none",
       [](Dlg_FindElement& d) {
         d.getList().setCurrentRow(5);
         QTest::keyClick(&d.getList(), Qt::Key_Return);
       },
       "This element is not drawn."},
  };
  for (const auto& c : cases) {
    find(c.act);
    EXPECT_EQ(spoken().last(), c.heard) << c.name;
  }
  // The mode that ran before the command ended: no touch is answered.
  const QStringList heard = spoken();
  touch({120, 120});
  EXPECT_EQ(spoken(), heard);
}

TEST_F(FindElement, CancelEndsWithoutAWord) {
  find([](Dlg_FindElement& d) {
    d.getList().setCurrentRow(2);
    QTest::keyClick(&d.getList(), Qt::Key_Escape);
  });
  EXPECT_EQ(spoken().last(), "Tree");  // the entry as it was selected
}

TEST_F(FindElement, ADrawingWithoutTitlesOffersTheEmptyListEntry) {
  main->loadFile(write("untitled.svg", UNTITLED));
  waitUntilShown(canonicalPath(folder.filePath("untitled.svg")));
  find([](Dlg_FindElement& d) {
    EXPECT_THAT(entries(d), ElementsAre("[empty list]"));
    QTest::keyClick(&d.getList(), Qt::Key_Down);
    QTest::keyClick(&d.getList(), Qt::Key_Return);
  });
  EXPECT_EQ(spoken().last(), "no element selected!");
}

TEST(FindElementDialog, IsSizedByItsEntriesUpToHalfTheScreen) {
  const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
  Dlg_FindElement few({"A", "B"}, "t", nullptr);
  EXPECT_LT(few.width(), screen.width() / 2);
  EXPECT_LT(few.height(), screen.height() / 2);
  Dlg_FindElement wide({QString(400, u'w')}, "t", nullptr);
  EXPECT_EQ(wide.width(), screen.width() / 2);
  EXPECT_GT(wide.width(), few.width());
  QStringList many;
  for (int i = 0; i < 200; ++i) many.append(QString::number(i));
  Dlg_FindElement tall(many, "t", nullptr);
  EXPECT_EQ(tall.height(), screen.height() / 2);
  EXPECT_EQ(tall.pos(), QPoint((screen.width() - tall.width()) / 2, (screen.height() - tall.height()) / 2));
}

}  // namespace
}  // namespace tavu::test
