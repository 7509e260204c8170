// Select Text and Select Elements by a rectangle of two clicks, and Say
// Selection.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "canvas/KestoCanvas.h"
#include "canvas/RubberBand.h"
#include "tests/main/MainFixture.h"
#include "tests/support/QStringPrinter.h"

namespace tavu::test {
namespace {

using testing::HasSubstr;

// Sends mouse events to the canvas and follows a rectangle selection by its prompts, its rubber
// band, the selection and the cursor. A command starts a run that waits for two clicks: the first
// shows the band and asks for the other corner, the second selects and ends the run. Starting
// either command drops a pending run. The same clicks are also explored by the canvas, which can
// speak and select on its own, so the tests look at the end of what was spoken. Points are given
// in the drawing's coordinates.
const QByteArray TEXTS = drawing(
    "<text x='100' y='150' font-family='DejaVu Sans' font-size='40'>one</text>"
    "<text x='100' y='250' font-family='DejaVu Sans' font-size='40'>two</text>"
    "<text x='100' y='350' font-family='DejaVu Sans' font-size='40'>three</text>"
    "<rect id='wall' x='600' y='100' width='200' height='100' fill='#f4a3a3'><title>Wall</title>"
    "<desc>of bricks</desc></rect>"
    "<text x='600' y='350' font-family='DejaVu Sans' font-size='40'>four</text>");

const QString FIRST = QStringLiteral("Click upper left corner of rectangle to select items.");
const QString SECOND = QStringLiteral("Click bottom right corner of rectangle to select items.");

class SelectionCommands : public MainFixture {
 protected:
  void SetUp() override { start({write("texts.svg", TEXTS)}); }
  KestoCanvas& canvas() const { return main->getCanvas(); }
  void command(const QString& item) { main->getMenuItem(item)->trigger(); }
  // A click at a point of the drawing, the pointer moved there first.
  void clickAt(const QPointF& point) {
    const QPoint pixel = onCanvas(point);
    // sendEvent delivers at once, so the canvas has handled the move before the press. No button
    // is held, which keeps it from looking like a drag.
    QMouseEvent move(QEvent::MouseMove, pixel, canvas().mapToGlobal(QPointF(pixel)), Qt::NoButton, {}, {});
    QApplication::sendEvent(&canvas(), &move);
    QTest::mousePress(&canvas(), Qt::LeftButton, {}, pixel);
    QTest::mouseRelease(&canvas(), Qt::LeftButton, {}, pixel);
  }
  // Finds the band by its type among the canvas's overlays, so an overlay of another kind does not
  // count.
  bool bandShows() const {
    for (svg::Overlay* overlay : main->getCanvas().getOverlays())
      if (dynamic_cast<const RubberBand*>(overlay)) return true;
    return false;
  }
};

// The command, the corners clicked and what is then said.
struct RectangleCase {
  const char* name;
  const char* item;
  // Opposite corners in the order they are clicked; they need not be upper left and lower right,
  // though the prompts ask for that.
  QPointF first, second;
  int count;
  // Expected both as the last speech and in the status bar.
  const char* spoken;
};

// GoogleTest finds this by the argument's type and shows the name in its messages; without it the
// struct would be printed as raw bytes.
void PrintTo(const RectangleCase& c, std::ostream* os) { *os << c.name; }

// The fixture already brings testing::Test, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class SelectionRectangles : public SelectionCommands, public testing::WithParamInterface<RectangleCase> {};

TEST_P(SelectionRectangles, SelectTheElementsOfTheTagInsideAndSayHowMany) {
  const RectangleCase& c = GetParam();
  command(c.item);
  EXPECT_EQ(spoken().last(), FIRST);
  clickAt(c.first);
  EXPECT_EQ(spoken().last(), SECOND);
  EXPECT_TRUE(bandShows());
  clickAt(c.second);
  EXPECT_EQ(canvas().getSelectionCount(), c.count);
  EXPECT_EQ(spoken().last(), c.spoken);
  EXPECT_EQ(statusBar(), c.spoken);
  EXPECT_FALSE(bandShows());
  EXPECT_EQ(canvas().cursor().shape(), Qt::ArrowCursor);
}

// OneText spans y from 200 to 270 and so holds only the text with its baseline at 250, not those
// at 150 and 350. TheShapeIsNoText surrounds the wall, which ends at y 200, but stops above
// "four", so Select Text finds nothing. AnyElement goes down to 400 and takes both. A count of one
// or none has its own sentence.
INSTANTIATE_TEST_SUITE_P(
    Main, SelectionRectangles,
    testing::Values(RectangleCase{"ThreeTexts", "Select Text", {50, 50}, {550, 400}, 3, "elements selected: 3"},
                    RectangleCase{"CornersInTheOtherOrder", "Select Text", {550, 400}, {50, 50}, 3,
                                  "elements selected: 3"},
                    RectangleCase{"OneText", "Select Text", {50, 200}, {550, 270}, 1, "one element was selected."},
                    RectangleCase{"TheShapeIsNoText", "Select Text", {550, 50}, {900, 230}, 0,
                                  "Nothing was selected."},
                    RectangleCase{"AnyElement", "Select Elements", {550, 50}, {900, 400}, 2,
                                  "elements selected: 2"},
                    RectangleCase{"Nothing", "Select Elements", {50, 600}, {900, 900}, 0, "Nothing was selected."}));

TEST_F(SelectionCommands, StartingClearsTheSelectionAndShowsTheCommandsCursor) {
  // With no command running, a click on the wall selects it, which gives the command something to
  // clear.
  clickAt({700, 150});
  ASSERT_EQ(canvas().getSelectionCount(), 1);
  command("Select Elements");
  EXPECT_EQ(canvas().getSelectionCount(), 0);
  // Copies of a pixmap share its cache key, so equal keys show that the canvas has this very
  // cursor without comparing pixels.
  EXPECT_EQ(canvas().cursor().pixmap().cacheKey(), main->getCursor(Main::cursorSelectElements).pixmap().cacheKey());
  command("Select Text");
  EXPECT_EQ(canvas().cursor().pixmap().cacheKey(), main->getCursor(Main::cursorSelectText).pixmap().cacheKey());
}

TEST_F(SelectionCommands, TheClicksAreAlsoExploredAndTheRectangleReplacesWhatTheySelect) {
  command("Select Elements");
  clickAt({700, 150});
  // The click is explored first, which says the wall's title, and only then taken as a corner; the
  // prompt stays the last thing heard.
  EXPECT_THAT(spoken().mid(spoken().size() - 2), testing::ElementsAre("Wall", SECOND));
  // The rectangle runs from (650, 50) to (700, 150) and covers only part of the wall, which spans
  // 600 to 800 and 100 to 200, so an overlap is enough. This click itself lies above the wall; the
  // selection comes from the rectangle.
  clickAt({650, 50});
  EXPECT_EQ(spoken().last(), "one element was selected.");
  EXPECT_EQ(canvas().getSelectedElement().attribute("id"), "wall");
}

TEST_F(SelectionCommands, StartingAgainRestartsTheRunAndEachReleaseCountsOnce) {
  command("Select Text");
  clickAt({550, 400});
  command("Select Text");
  EXPECT_FALSE(bandShows());
  // Asked for the second corner again, the run has forgotten (550, 400); had it been kept, this
  // click would have completed the rectangle and selected.
  clickAt({50, 50});
  EXPECT_EQ(spoken().last(), SECOND);
  clickAt({550, 400});
  EXPECT_EQ(spoken().last(), "elements selected: 3");
  // Done: later clicks are explored only.
  const qsizetype said = spoken().size();
  clickAt({50, 500});
  clickAt({50, 550});
  EXPECT_EQ(spoken().size(), said);
  // The clicks on empty places leave the selection of the finished run as it was.
  EXPECT_EQ(canvas().getSelectionCount(), 3);
}

TEST_F(SelectionCommands, StartingOneEndsAPendingRunOfTheOther) {
  command("Select Text");
  clickAt({550, 50});
  command("Select Elements");
  EXPECT_FALSE(bandShows());
  clickAt({550, 50});
  clickAt({900, 400});
  // Two counts the wall and "four"; Select Text would have counted the text alone.
  EXPECT_EQ(spoken().last(), "elements selected: 2");
  const qsizetype said = spoken().size();
  // A run still waiting would take this click as a corner and speak, so silence shows that both
  // runs are over.
  clickAt({50, 500});
  EXPECT_EQ(spoken().size(), said);
}

TEST_F(SelectionCommands, SaySelectionSpeaksTheCanvassDescriptionOfTheSelection) {
  command("Say Selection");
  EXPECT_EQ(spoken().last(), "nothing selected");
  clickAt({700, 150});
  command("Say Selection");
  // Compared with the canvas's own description, so that the command and the canvas cannot drift
  // apart; the checks below make sure it holds the title and the desc.
  EXPECT_EQ(spoken().last(), canvas().getDescription());
  EXPECT_THAT(spoken().last().toStdString(), HasSubstr("Wall"));
  EXPECT_THAT(spoken().last().toStdString(), HasSubstr("of bricks"));
  // The three texts replace the wall, and the description now gives a count.
  command("Select Text");
  clickAt({50, 50});
  clickAt({550, 400});
  command("Say Selection");
  EXPECT_EQ(spoken().last(), canvas().getDescription());
  EXPECT_THAT(spoken().last().toStdString(), HasSubstr("Selected nodes count: 3"));
  EXPECT_EQ(statusBar(), spoken().last());
}

}  // namespace
}  // namespace tavu::test
