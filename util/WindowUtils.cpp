#include "util/WindowUtils.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "util/StandardStreams.h"

namespace tavu {

namespace {

struct Cell {
  int gridx, gridy, gridwidth, gridheight;
  int fill = WindowUtils::NONE;
  int anchor = WindowUtils::NORTHWEST;
  double weightx = 0, weighty = 0;
  QMargins insets;
};

Qt::Alignment horizontalPart(int anchor) {
  switch (anchor) {
    case WindowUtils::NORTHEAST:
    case WindowUtils::EAST:
    case WindowUtils::SOUTHEAST: return Qt::AlignRight;
    case WindowUtils::NORTHWEST:
    case WindowUtils::WEST:
    case WindowUtils::SOUTHWEST: return Qt::AlignLeft;
    default: return Qt::AlignHCenter;
  }
}

Qt::Alignment verticalPart(int anchor) {
  switch (anchor) {
    case WindowUtils::NORTH:
    case WindowUtils::NORTHEAST:
    case WindowUtils::NORTHWEST: return Qt::AlignTop;
    case WindowUtils::SOUTH:
    case WindowUtils::SOUTHEAST:
    case WindowUtils::SOUTHWEST: return Qt::AlignBottom;
    default: return Qt::AlignVCenter;
  }
}

// The anchor places the component only along the directions it does not fill.
Qt::Alignment alignmentOf(int fill, int anchor) {
  Qt::Alignment alignment;
  if (fill != WindowUtils::BOTH && fill != WindowUtils::HORIZONTAL) alignment |= horizontalPart(anchor);
  if (fill != WindowUtils::BOTH && fill != WindowUtils::VERTICAL) alignment |= verticalPart(anchor);
  return alignment;
}

QGridLayout* gridOf(QWidget* container) {
  if (auto* grid = qobject_cast<QGridLayout*>(container->layout())) return grid;
  auto* grid = new QGridLayout(container);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  return grid;
}

int stretchOf(double weight) { return static_cast<int>(std::lround(std::clamp(weight, 0.0, 1000.0) * 100)); }

void place(QWidget* container, QWidget* component, const Cell& cell) {
  QGridLayout* grid = gridOf(container);
  // A cell layout of its own carries the insets, which a grid cannot.
  auto* box = new QHBoxLayout;
  box->setContentsMargins(cell.insets);
  box->addWidget(component, 0, alignmentOf(cell.fill, cell.anchor));
  grid->addLayout(box, cell.gridy, cell.gridx, std::max(cell.gridheight, 1), std::max(cell.gridwidth, 1));
  // A column or row stretches as much as its heaviest component asks.
  grid->setColumnStretch(cell.gridx, std::max(grid->columnStretch(cell.gridx), stretchOf(cell.weightx)));
  grid->setRowStretch(cell.gridy, std::max(grid->rowStretch(cell.gridy), stretchOf(cell.weighty)));
}

}  // namespace

void WindowUtils::constrain(QWidget* container, QWidget* component, int gridx, int gridy, int gridwidth,
                            int gridheight) {
  place(container, component, Cell{gridx, gridy, gridwidth, gridheight, NONE, NORTHWEST, 0, 0, QMargins()});
}

void WindowUtils::constrain(QWidget* container, QWidget* component, int gridx, int gridy, int gridwidth,
                            int gridheight, int fill, int anchor) {
  place(container, component, Cell{gridx, gridy, gridwidth, gridheight, fill, anchor, 1, 1, QMargins()});
}

void WindowUtils::constrain(QWidget* container, QWidget* component, int gridx, int gridy, int gridwidth,
                            int gridheight, int left, int top, int right, int bottom) {
  place(container, component,
        Cell{gridx, gridy, gridwidth, gridheight, NONE, NORTHWEST, 0, 0, QMargins(left, top, right, bottom)});
}

void WindowUtils::constrain(QWidget* container, QWidget* component, int gridx, int gridy, int gridwidth,
                            int gridheight, int fill, int anchor, double weightx, double weighty) {
  place(container, component, Cell{gridx, gridy, gridwidth, gridheight, fill, anchor, weightx, weighty, QMargins()});
}

void WindowUtils::constrain(QWidget* container, QWidget* component, int gridx, int gridy, int gridwidth,
                            int gridheight, int fill, int anchor, double weightx, double weighty, int left,
                            int top, int right, int bottom) {
  place(container, component,
        Cell{gridx, gridy, gridwidth, gridheight, fill, anchor, weightx, weighty, QMargins(left, top, right, bottom)});
}

void WindowUtils::centerDialog(QWidget* window) {
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QSize screenSize = screen->geometry().size();
  const int width = std::min(window->width(), screenSize.width() / 2);
  const int height = std::min(window->height(), screenSize.height() / 2);
  window->resize(width, height);
  window->move(screen->geometry().x() + (screenSize.width() - width) / 2,
               screen->geometry().y() + (screenSize.height() - height) / 2);
}

void WindowUtils::limitedDump(const std::exception& exception) {
  out().print((describeException(exception) + u'\n').left(500));
}

}  // namespace tavu
