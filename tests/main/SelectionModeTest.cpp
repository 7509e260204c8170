// Touch exploration: what a press on the drawing says and selects, and the
// highlight of a touched run of text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "canvas/KestoCanvas.h"
#include "main/Dlg_FillForm.h"
#include "params/Preferences.h"
#include "svg/BridgeContext.h"
#include "svg/TextNode.h"
#include "tests/main/MainFixture.h"
#include "tests/main/ModalDialog.h"

namespace tavu::test {
namespace {

// The shapes cover the ways a title is found: the wall has none but sits in a titled group, the
// plain rectangle sits right under the root, and the tree has its own. The line splits into three
// runs by character index: "A " is 0 to 1, "red" 2 to 4 and " house" 5 to 10.
const QByteArray SHAPES = drawing(
    "<g id='house'><title>House</title>"
    "<rect id='wall' x='100' y='100' width='200' height='200' fill='#f4a3a3'/></g>"
    "<rect id='plain' x='500' y='100' width='200' height='200' fill='#d0d0d0'/>"
    "<circle id='tree' cx='400' cy='700' r='80' fill='green'><title>Tree</title></circle>"
    "<text id='line' x='100' y='900' font-family='DejaVu Sans' font-size='60'>"
    "A <tspan font-weight='bold'>red</tspan> house</text>"
    "<text id='zltform_name' x='600' y='900' font-family='DejaVu Sans' font-size='60'>your name</text>");

class SelectionMode : public MainFixture {
 protected:
  void SetUp() override {
    Preferences::PointerSize.setValue(int64_t{10});
    start({write("shapes.svg", SHAPES)});
  }
  KestoCanvas& canvas() const { return main->getCanvas(); }
  // Goes from the id to the element and on to its graphics node. The callers dereference the
  // result, so the id must belong to a drawn shape.
  svg::GraphicsNode* node(const QString& id) const {
    return canvas().getGraphicsNode(canvas().getBridgeContext()->elementById(id));
  }
  // Presses and lets go at once.
  void touch(const QPointF& point, Qt::KeyboardModifiers modifiers = {}) {
    // The modifiers go with the press alone, so what a touch does to the selection has to be
    // settled by the press.
    press(point, modifiers);
    release(point);
  }
  // Compares rectangles, not elements: a shape that merely lies within the selection's rectangle
  // would pass too, so a test that must tell them apart checks the count as well.
  bool isSelected(const QString& id) const {
    const QRectF bounds = *KestoCanvas::getNodeBounds(node(id));
    const auto selection = canvas().getSelectionRect();
    return selection && selection->contains(bounds);
  }
};

TEST_F(SelectionMode, APressBesideEveryShapeSaysNothingAndKeepsTheSelection) {
  touch({200, 200});  // the house
  // The whole list is kept, since an untitled shape is recorded as an empty utterance and
  // comparing only the last text could miss an added one.
  const QStringList before = spoken();
  const QString status = statusBar();
  // Far more than PointerSize pixels from every shape.
  touch({900, 500});
  EXPECT_EQ(spoken(), before);
  EXPECT_EQ(statusBar(), status);
  EXPECT_EQ(canvas().getSelectionCount(), 1);
}

TEST_F(SelectionMode, AShapeWithoutTitleSaysItsGroupsTitleOrNothingUnderTheRoot) {
  touch({200, 200});
  EXPECT_EQ(spoken().last(), "House");
  EXPECT_EQ(statusBar(), "House");
  // The title comes from the group, yet the rectangle itself is selected.
  EXPECT_EQ(canvas().getSelectedElement().attribute("id"), "wall");

  touch({600, 200});
  // With no title to be found an empty text is still spoken; it follows "House" in the list and
  // clears the status bar, and the shape is selected all the same.
  EXPECT_EQ(spoken().last(), "");
  EXPECT_EQ(statusBar(), "");
  EXPECT_EQ(canvas().getSelectionCount(), 1);
  EXPECT_EQ(canvas().getSelectedElement().attribute("id"), "plain");
}

TEST_F(SelectionMode, TheSecondOfTwoQuickTouchesIsSpokenToo) {
  touch({400, 700});
  const QPointF point = onCanvas({400, 700});
  // Qt delivers the second press of a double click as this event type instead of a
  // MouseButtonPress, so the canvas has to treat it as a press of its own.
  QMouseEvent second(QEvent::MouseButtonDblClick, point, canvas().mapToGlobal(point), Qt::LeftButton,
                     Qt::LeftButton, {});
  QApplication::sendEvent(&canvas(), &second);
  EXPECT_EQ(spoken().mid(spoken().size() - 2), (QStringList{"Tree", "Tree"}));
}

TEST_F(SelectionMode, ShiftAddsCtrlTogglesAndShiftCtrlAdds) {
  touch({200, 200});
  touch({400, 700}, Qt::ShiftModifier);
  EXPECT_EQ(canvas().getSelectionCount(), 2);
  EXPECT_EQ(spoken().last(), "Tree");
  touch({400, 700}, Qt::ControlModifier);
  EXPECT_EQ(canvas().getSelectionCount(), 1);
  EXPECT_TRUE(isSelected("wall"));
  // Done twice on purpose: if Shift with Ctrl toggled, the second touch would take the rectangle
  // out again and leave one shape instead of two.
  touch({600, 200}, Qt::ShiftModifier | Qt::ControlModifier);
  touch({600, 200}, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(canvas().getSelectionCount(), 2);
  EXPECT_TRUE(isSelected("plain"));
  touch({400, 700});
  EXPECT_EQ(canvas().getSelectionCount(), 1);
  EXPECT_TRUE(isSelected("tree"));
}

// The run's cell under the point: "red" is the second run of the line.
QPointF middleOfCharacter(const svg::TextNode& text, int index) {
  // Asks for the range of one character and takes its first cell, so index must name a character
  // of the text.
  return text.characterCells(index, index + 1).front().center();
}

TEST_F(SelectionMode, APressOnTextSaysItsRunWhichIsHighlightedAMomentAfterTheRelease) {
  const auto& line = dynamic_cast<const svg::TextNode&>(*node("line"));
  // In "A red house" index 3 is the "e", the middle of the bold run.
  const QPointF onRed = middleOfCharacter(line, 3);
  press(onRed);
  EXPECT_EQ(spoken().last(), "red");
  EXPECT_EQ(statusBar(), "red");
  release(onRed);
  EXPECT_FALSE(canvas().getTextSelection());
  // The wait keeps the event loop running, without which a delayed highlight could not appear. It
  // is an ASSERT because the next lines dereference the optional.
  ASSERT_TRUE(QTest::qWaitFor([&] { return canvas().getTextSelection().has_value(); }, 2000));
  EXPECT_EQ(canvas().getTextSelection()->node, &line);
  // The end is exclusive: 2 up to 5 covers the three characters of "red".
  EXPECT_EQ(canvas().getTextSelection()->begin, 2);
  EXPECT_EQ(canvas().getTextSelection()->end, 5);

  // The next press ends the highlight; a press on a shape before the delay
  // is up leaves none.
  const QPointF onHouse = middleOfCharacter(line, 7);
  touch(onHouse);
  EXPECT_EQ(spoken().last(), " house");
  EXPECT_FALSE(canvas().getTextSelection());
  touch({200, 200});
  // Gives a highlight still pending from the touch on " house" 300 ms to show up.
  QTest::qWait(3 * 100);
  EXPECT_FALSE(canvas().getTextSelection());
}

TEST_F(SelectionMode, AFormFieldOpensTheFormDialogOnceThePressIsHandledAndKeepsTheSelection) {
  touch({200, 200});
  const QStringList before = spoken();
  const auto& field = dynamic_cast<const svg::TextNode&>(*node("zltform_name"));
  bool opened = false;
  // Set up before the press so that the dialog is met whenever it opens; closing it lets the
  // program go on.
  whenOpen<Dlg_FillForm>([&](Dlg_FillForm& dialog) {
    opened = true;
    EXPECT_EQ(dialog.getText(0), "your name");
    dialog.close();
  });
  press(middleOfCharacter(field, 1));
  // No events have been waited for yet, so the dialog must not open from within the press itself;
  // it is awaited after the release.
  EXPECT_FALSE(opened);
  release(middleOfCharacter(field, 1));
  ASSERT_TRUE(QTest::qWaitFor([&] { return opened; }));
  EXPECT_FALSE(spoken().mid(before.size()).contains("your name"));  // not read as text
  EXPECT_TRUE(isSelected("wall"));
}

}  // namespace
}  // namespace tavu::test
