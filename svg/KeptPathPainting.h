#pragma once

#include <QBrush>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace tavu::svg {

// Fill and stroke for paths the graphics tree keeps. QPainter caches a
// converted copy of every path it paints inside the path's shared data,
// where it would stay as long as the tree: a private copy is painted
// instead, and the cache goes with it.
void fillKeptPath(QPainter& painter, const QPainterPath& path, const QBrush& brush);
void strokeKeptPath(QPainter& painter, const QPainterPath& path, const QPen& pen);

}  // namespace tavu::svg
