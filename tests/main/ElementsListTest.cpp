// The elements list: levels opened with Enter and left with Backspace,
// type-ahead by title, the canvas selection following the list, and the
// dialog's place at the right edge of the screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTest>

#include "canvas/KestoCanvas.h"
#include "main/ChildrenViewer.h"
#include "main/Dlg_ChildrenViewer.h"
#include "svg/BridgeContext.h"
#include "tests/main/MainFixture.h"
#include "tests/support/QStringPrinter.h"

namespace tavu::test {
namespace {

using testing::ElementsAre;

class ElementsList : public MainFixture {
 protected:
  void SetUp() override { start({sample("map.svg")}); }
  KestoCanvas& canvas() const { return main->getCanvas(); }
  // Shift+E.
  ChildrenViewer& open() {
    main->getMenuItem("Elements List")->trigger();
    Dlg_ChildrenViewer* dialog = main->getChildrenViewer();
    EXPECT_NE(dialog, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
    return dialog->getChildrenViewer();
  }
  QListWidget& list() const { return main->getChildrenViewer()->getChildrenViewer().getList(); }
  QStringList entries() const {
    QStringList texts;
    for (int i = 0; i < list().count(); ++i) texts.append(list().item(i)->text());
    return texts;
  }
  QString selectedEntry() const {
    return list().selectedItems().isEmpty() ? QString() : list().selectedItems().front()->text();
  }
  void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(&list(), key, modifiers); }
  // A letter typed at a time in milliseconds.
  void type(char letter, qint64 time) {
    const QString text(QChar::fromLatin1(letter));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (letter - 'a'), Qt::NoModifier, text);
    press.setTimestamp(quint64(time));
    QApplication::sendEvent(&list(), &press);
  }
  QString selectedId() const { return canvas().getSelectedElement().attribute("id"); }
};

TEST_F(ElementsList, OpensOnTheDocumentLevelAndSpeaksIt) {
  open();
  EXPECT_THAT(entries(), ElementsAre("svg. Town map. "));
  EXPECT_EQ(selectedEntry(), "svg. Town map. ");
  EXPECT_TRUE(QTest::qWaitFor([&] {
    return spoken() == QStringList{"List of Graphics elements.", "List of Graphics elements.selected element: svg. Town map. "};
  })) << spoken().join(" | ").toStdString();
  EXPECT_EQ(canvas().getSelectionCount(), 0);  // filling the list selects nothing
}

TEST_F(ElementsList, EnterOpensTheChildrenAndBackspaceReturnsToTheElementCameFrom) {
  open();
  key(Qt::Key_Return);
  EXPECT_TRUE(main->getChildrenViewer()->isVisible());  // no button was pressed
  EXPECT_EQ(entries().size(), 9);
  EXPECT_EQ(entries().mid(0, 2), (QStringList{"..", "title. Town map. "}));
  EXPECT_EQ(entries()[3], "group. River. river");
  EXPECT_EQ(selectedEntry(), "..");
  EXPECT_THAT(spoken().mid(spoken().size() - 2), ElementsAre("opening children", "parent element"));
  // ".." stands for the element listed.
  EXPECT_EQ(canvas().getSelectedElement(), canvas().getRootElement());

  for (int i = 0; i < 5; ++i) key(Qt::Key_Down);
  EXPECT_EQ(spoken().last(), "group. Park. park");
  EXPECT_EQ(selectedId(), "park");
  key(Qt::Key_Return);
  EXPECT_EQ(entries().front(), "..");
  EXPECT_THAT(entries(), testing::Contains("ellipse. Pond. pond"));
  key(Qt::Key_Backspace);
  EXPECT_EQ(spoken().mid(spoken().size() - 2), (QStringList{"opening parent element", "group. Park. park"}));
  EXPECT_EQ(selectedEntry(), "group. Park. park");
  EXPECT_EQ(selectedId(), "park");
  key(Qt::Key_Backspace);
  EXPECT_THAT(entries(), ElementsAre("svg. Town map. "));
  EXPECT_EQ(selectedEntry(), "svg. Town map. ");
  // Up from the document itself: the list stays.
  key(Qt::Key_Backspace);
  EXPECT_THAT(entries(), ElementsAre("svg. Town map. "));
  EXPECT_EQ(selectedEntry(), "svg. Town map. ");
  EXPECT_EQ(spoken().last(), "opening parent element");
}

TEST_F(ElementsList, OpensOnTheSelectedElementAmongItsSiblingsWithoutAWord) {
  canvas().setSelectedElement(canvas().getBridgeContext()->elementById("school"));
  open();
  EXPECT_EQ(entries().front(), "..");
  EXPECT_EQ(entries().size(), 9);
  EXPECT_EQ(selectedEntry(), "group. School. school");
  EXPECT_FALSE(spoken().contains("group. School. school"));
}

TEST_F(ElementsList, AnElementWithoutChildElementsListsOnlyTheWayBack) {
  canvas().setSelectedElement(canvas().getBridgeContext()->elementById("school"));
  open();
  key(Qt::Key_Return);
  EXPECT_EQ(entries().size(), 4);  // "..", title, desc, the rectangle
  list().setCurrentRow(3);
  EXPECT_EQ(spoken().last(), "rectangle. ");
  key(Qt::Key_Return);
  EXPECT_THAT(entries(), ElementsAre(".."));
  EXPECT_EQ(spoken().last(), "parent element");
  EXPECT_EQ(canvas().getSelectedElement().tagName(), "rect");
}

TEST_F(ElementsList, TypedLettersSelectByTitlePrefixAndACanvasSelectionFollows) {
  open();
  key(Qt::Key_Return);
  type('h', 10000);
  EXPECT_EQ(selectedEntry(), "group. Houses. houses");
  EXPECT_EQ(selectedId(), "houses");
  type('o', 10500);
  EXPECT_EQ(selectedEntry(), "group. Houses. houses");
  // After a pause a letter begins a new prefix.
  type('p', 12000);
  EXPECT_EQ(selectedEntry(), "group. Park. park");
  EXPECT_EQ(spoken().last(), "group. Park. park");
  // "pz" matches nothing: dropped and silent; the next letter begins anew.
  type('z', 12100);
  EXPECT_EQ(selectedEntry(), "group. Park. park");
  EXPECT_EQ(spoken().last(), "group. Park. park");
  type('s', 12200);
  EXPECT_EQ(selectedEntry(), "group. School. school");
  // Upper case matches too, and Ctrl+A selects nothing.
  type('r', 20000);
  EXPECT_EQ(selectedEntry(), "group. River. river");
  key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(list().selectedItems().size(), 1);
}

TEST_F(ElementsList, RefreshListsTheCanvasSelectionAfresh) {
  open();
  canvas().setSelectedElement(canvas().getBridgeContext()->elementById("pond"));
  main->getChildrenViewer()->refresh();
  EXPECT_EQ(selectedEntry(), "ellipse. Pond. pond");
  EXPECT_EQ(entries().front(), "..");
}

TEST_F(ElementsList, StandsAtTheRightEdgeHalfTheScreenHighAboveTheBottom) {
  open();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const QRect shown = main->getChildrenViewer()->geometry();
  EXPECT_EQ(shown.right(), screen.right());
  EXPECT_EQ(shown.height(), screen.height() / 2);
  EXPECT_EQ(shown.bottom(), screen.bottom() - 30);
  EXPECT_EQ(main->getChildrenViewer()->windowTitle(), "List of Graphics Elements");
  EXPECT_FALSE(main->getChildrenViewer()->isModal());
}

}  // namespace
}  // namespace tavu::test
