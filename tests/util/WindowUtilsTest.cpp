#include <gtest/gtest.h>

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>
#include <stdexcept>

#include "tests/support/CapturedOutput.h"
#include "util/WindowUtils.h"

namespace tavu {
namespace {

TEST(WindowUtils, CenterDialogShrinksToHalfTheScreenAndCentres) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  QWidget big;
  big.resize(screen.width(), screen.height());
  WindowUtils::centerDialog(&big);
  EXPECT_EQ(big.size(), QSize(screen.width() / 2, screen.height() / 2));
  EXPECT_EQ(big.pos(), QPoint(screen.x() + (screen.width() - screen.width() / 2) / 2,
                              screen.y() + (screen.height() - screen.height() / 2) / 2));
  QWidget small;
  small.resize(100, 50);
  WindowUtils::centerDialog(&small);
  EXPECT_EQ(small.size(), QSize(100, 50));
}

TEST(WindowUtils, ConstrainPlacesCellsWithFillAnchorWeightsAndInsets) {
  QWidget container;
  auto* filled = new QLabel("filled");
  auto* anchored = new QLabel("anchored");
  WindowUtils::constrain(&container, filled, 0, 0, 2, 1, WindowUtils::BOTH, WindowUtils::CENTER, 1.0, 0.5);
  WindowUtils::constrain(&container, anchored, 1, 1, 1, 1, WindowUtils::NONE, WindowUtils::SOUTHEAST, 0.0, 0.0, 1, 2,
                         3, 4);
  auto* grid = qobject_cast<QGridLayout*>(container.layout());
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(filled->parentWidget(), &container);
  EXPECT_EQ(anchored->parentWidget(), &container);
  int row, column, rowSpan, columnSpan;
  grid->getItemPosition(0, &row, &column, &rowSpan, &columnSpan);
  EXPECT_EQ(std::tuple(row, column, rowSpan, columnSpan), std::tuple(0, 0, 1, 2));
  EXPECT_EQ(grid->columnStretch(0), 100);
  EXPECT_EQ(grid->rowStretch(0), 50);
  EXPECT_EQ(grid->rowStretch(1), 0);
  QLayout* cell = grid->itemAt(1)->layout();
  EXPECT_EQ(cell->contentsMargins(), QMargins(1, 2, 3, 4));
  EXPECT_EQ(cell->itemAt(0)->alignment(), Qt::AlignRight | Qt::AlignBottom);
  EXPECT_EQ(grid->itemAt(0)->layout()->itemAt(0)->alignment(), Qt::Alignment());

  container.resize(400, 300);
  container.show();
  EXPECT_EQ(filled->width(), 400);
}

TEST(WindowUtils, HorizontalFillKeepsTheVerticalAnchor) {
  QWidget container;
  auto* label = new QLabel("x");
  WindowUtils::constrain(&container, label, 0, 0, 1, 1, WindowUtils::HORIZONTAL, WindowUtils::NORTH);
  auto* grid = qobject_cast<QGridLayout*>(container.layout());
  EXPECT_EQ(grid->itemAt(0)->layout()->itemAt(0)->alignment(), Qt::AlignTop);
  EXPECT_EQ(grid->columnStretch(0), 100);
}

TEST(WindowUtils, LimitedDumpPrintsAtMost500CharactersWithoutALineEnd) {
  {
    test::CapturedOutput captured;
    WindowUtils::limitedDump(std::runtime_error("short"));
    EXPECT_EQ(captured.text(), "std::runtime_error: short\n");
  }
  test::CapturedOutput captured;
  WindowUtils::limitedDump(std::logic_error(std::string(1000, 'x')));
  EXPECT_EQ(captured.text().size(), 500);
  EXPECT_TRUE(captured.text().startsWith("std::logic_error: xxx"));
}

}  // namespace
}  // namespace tavu
