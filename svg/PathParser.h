#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QStringView>

namespace tavu::svg {

// One drawn piece of a path, kept for marker placement: where it starts
// and ends and its direction at both ends.
struct PathSegment {
  enum class Kind { Move, Draw, Close };
  Kind kind = Kind::Draw;
  QPointF start;
  QPointF end;
  QPointF startDirection;  // not normalised; null when the segment has no length
  QPointF endDirection;
};

struct PathData {
  QPainterPath path;
  QList<PathSegment> segments;
  bool complete = true;  // false when an error cut the data short
  // Where the curves of arcs of ellipses that are not circles begin, as
  // element indexes of the path.
  QList<int> ellipticalArcCurves;
};

// Parses SVG path data. On an error the path holds everything before the
// faulty command, as SVG asks.
PathData parsePathData(QStringView text);

// Builds the marker segments of a polyline or polygon's points.
PathData polylineData(const QList<QPointF>& points, bool closed);

}  // namespace tavu::svg
