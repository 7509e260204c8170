#include "svg/PathParser.h"

#include "svg/ValueScanner.h"

#include <cmath>
#include <optional>

namespace tavu::svg {

namespace {

class PathBuilder {
public:
  PathData data;

  void moveTo(QPointF p) {
    data.path.moveTo(p);
    data.segments.append({PathSegment::Kind::Move, p, p, {}, {}});
    current_ = start_ = p;
    lastControl_.reset();
  }
  void lineTo(QPointF p) {
    data.path.lineTo(p);
    addDraw(p, p - current_, p - current_);
    current_ = p;
    lastControl_.reset();
  }
  void cubicTo(QPointF c1, QPointF c2, QPointF p, bool smoothable = true) {
    data.path.cubicTo(c1, c2, p);
    addDraw(p, direction(current_, c1, c2, p), direction(p, c2, c1, current_, true));
    current_ = p;
    lastControl_ = c2;
    lastQuad_.reset();
    if (!smoothable) lastControl_.reset();
  }
  void quadTo(QPointF c, QPointF p) {
    const QPointF c1 = current_ + (c - current_) * (2.0 / 3.0);
    const QPointF c2 = p + (c - p) * (2.0 / 3.0);
    data.path.cubicTo(c1, c2, p);
    addDraw(p, direction(current_, c, c, p), direction(p, c, c, current_, true));
    current_ = p;
    lastQuad_ = c;
    lastControl_.reset();
  }
  void close() {
    if (data.path.elementCount() == 0) return;
    const QPointF d = start_ - current_;
    data.path.closeSubpath();
    data.segments.append({PathSegment::Kind::Close, current_, start_, d, d});
    current_ = start_;
    lastControl_.reset();
    lastQuad_.reset();
  }
  void arcTo(double rx, double ry, double angle, bool large, bool sweep, QPointF p);

  QPointF current() const { return current_; }
  QPointF reflectedControl() const {
    return lastControl_ ? current_ * 2 - *lastControl_ : current_;
  }
  QPointF reflectedQuad() const { return lastQuad_ ? current_ * 2 - *lastQuad_ : current_; }
  void forgetQuad() { lastQuad_.reset(); }
  void forgetControl() { lastControl_.reset(); }

private:
  // Direction at a from the first of b, c, d that differs from a.
  static QPointF direction(QPointF a, QPointF b, QPointF c, QPointF d, bool reversed = false) {
    for (QPointF q : {b, c, d})
      if (q != a) return reversed ? a - q : q - a;
    return {};
  }
  void addDraw(QPointF p, QPointF startDir, QPointF endDir) {
    data.segments.append({PathSegment::Kind::Draw, current_, p, startDir, endDir});
  }

  QPointF current_;
  QPointF start_;
  std::optional<QPointF> lastControl_;
  std::optional<QPointF> lastQuad_;
};

// Endpoint to centre parameterisation (SVG implementation notes F.6).
void PathBuilder::arcTo(double rx, double ry, double angle, bool large, bool sweep, QPointF p) {
  const QPointF p0 = current_;
  if (p0 == p) return;
  rx = std::abs(rx);
  ry = std::abs(ry);
  if (rx == 0 || ry == 0) {
    lineTo(p);
    return;
  }
  const double phi = angle * M_PI / 180.0;
  const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
  const double dx = (p0.x() - p.x()) / 2, dy = (p0.y() - p.y()) / 2;
  const double x1 = cosPhi * dx + sinPhi * dy;
  const double y1 = -sinPhi * dx + cosPhi * dy;
  const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
  if (lambda > 1) {
    rx *= std::sqrt(lambda);
    ry *= std::sqrt(lambda);
  }
  const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
  const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
  double coef = den == 0 ? 0 : std::sqrt(std::max(0.0, num / den));
  if (large == sweep) coef = -coef;
  const double cx1 = coef * rx * y1 / ry;
  const double cy1 = -coef * ry * x1 / rx;
  const double cx = cosPhi * cx1 - sinPhi * cy1 + (p0.x() + p.x()) / 2;
  const double cy = sinPhi * cx1 + cosPhi * cy1 + (p0.y() + p.y()) / 2;
  auto vectorAngle = [](double ux, double uy, double vx, double vy) {
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
  };
  const double theta1 = vectorAngle(1, 0, (x1 - cx1) / rx, (y1 - cy1) / ry);
  double delta = vectorAngle((x1 - cx1) / rx, (y1 - cy1) / ry, (-x1 - cx1) / rx, (-y1 - cy1) / ry);
  if (!sweep && delta > 0) delta -= 2 * M_PI;
  if (sweep && delta < 0) delta += 2 * M_PI;
  const int pieces = int(std::ceil(std::abs(delta) / (M_PI / 2) - 1e-7));
  const double step = delta / std::max(1, pieces);
  const double k = 4.0 / 3.0 * std::tan(step / 4);
  auto point = [&](double t) {
    const double x = rx * std::cos(t), y = ry * std::sin(t);
    return QPointF(cosPhi * x - sinPhi * y + cx, sinPhi * x + cosPhi * y + cy);
  };
  auto derivative = [&](double t) {
    const double x = -rx * std::sin(t), y = ry * std::cos(t);
    return QPointF(cosPhi * x - sinPhi * y, sinPhi * x + cosPhi * y);
  };
  const QPointF from = current_;
  const QPointF startDir = derivative(theta1) * (delta < 0 ? -1 : 1);
  double t = theta1;
  const bool elliptical = std::abs(rx - ry) > 1e-9 * std::max(rx, ry);
  for (int i = 0; i < pieces; ++i) {
    const double t2 = t + step;
    const QPointF a = point(t), b = i + 1 == pieces ? p : point(t2);
    if (elliptical) data.ellipticalArcCurves.append(data.path.elementCount());
    data.path.cubicTo(a + derivative(t) * k, b - derivative(t2) * k, b);
    t = t2;
  }
  const QPointF endDir = derivative(theta1 + delta) * (delta < 0 ? -1 : 1);
  data.segments.append({PathSegment::Kind::Draw, from, p, startDir, endDir});
  current_ = p;
  lastControl_.reset();
  lastQuad_.reset();
}

int argumentCount(QChar command) {
  switch (command.toLower().unicode()) {
    case 'm': case 'l': case 't': return 2;
    case 'h': case 'v': return 1;
    case 'c': return 6;
    case 's': case 'q': return 4;
    case 'a': return 7;
    case 'z': return 0;
    default: return -1;
  }
}

// Reads one command's arguments; an arc's flags are single digits.
bool readArguments(ValueScanner& scanner, QChar command, double* args) {
  const int count = argumentCount(command);
  for (int i = 0; i < count; ++i) {
    scanner.skipSeparator();
    if (command.toLower() == u'a' && (i == 3 || i == 4)) {
      const auto flag = scanner.flag();
      if (!flag) return false;
      args[i] = *flag ? 1 : 0;
    } else {
      const auto value = scanner.number();
      if (!value) return false;
      args[i] = *value;
    }
  }
  return true;
}

void apply(PathBuilder& b, QChar command, const double* a) {
  const bool rel = command.isLower();
  const QPointF cur = b.current();
  auto pt = [&](double x, double y) { return rel ? cur + QPointF(x, y) : QPointF(x, y); };
  switch (command.toLower().unicode()) {
    case 'm': b.moveTo(pt(a[0], a[1])); break;
    case 'l': b.lineTo(pt(a[0], a[1])); break;
    case 'h': b.lineTo(QPointF(rel ? cur.x() + a[0] : a[0], cur.y())); break;
    case 'v': b.lineTo(QPointF(cur.x(), rel ? cur.y() + a[0] : a[0])); break;
    case 'c': b.cubicTo(pt(a[0], a[1]), pt(a[2], a[3]), pt(a[4], a[5])); break;
    case 's': b.cubicTo(b.reflectedControl(), pt(a[0], a[1]), pt(a[2], a[3])); break;
    case 'q': b.quadTo(pt(a[0], a[1]), pt(a[2], a[3])); break;
    case 't': b.quadTo(b.reflectedQuad(), pt(a[0], a[1])); break;
    case 'a': b.arcTo(a[0], a[1], a[2], a[3] != 0, a[4] != 0, pt(a[5], a[6])); break;
    case 'z': b.close(); break;
  }
  const QChar c = command.toLower();
  if (c != u'q' && c != u't') b.forgetQuad();
  if (c != u'c' && c != u's') b.forgetControl();
}

}  // namespace

PathData parsePathData(QStringView text) {
  PathBuilder builder;
  ValueScanner scanner(text);
  QChar command;
  bool first = true;
  scanner.skipSpaces();
  while (!scanner.atEnd()) {
    const QChar c = scanner.peek();
    if (c.isLetter()) {
      if (argumentCount(c) < 0) break;
      command = c;
      scanner.advance();
    } else if (command.isNull() || command.toLower() == u'z') {
      break;  // numbers without a command
    }
    if (first && command.toLower() != u'm') break;
    first = false;
    double args[7] = {};
    if (!readArguments(scanner, command, args)) {
      builder.data.complete = false;
      break;
    }
    apply(builder, command, args);
    // Coordinates after a moveto are implicit linetos.
    if (command == u'm') command = u'l';
    else if (command == u'M') command = u'L';
    scanner.skipSeparator();
  }
  if (!scanner.atEnd()) builder.data.complete = false;
  return builder.data;
}

PathData polylineData(const QList<QPointF>& points, bool closed) {
  PathBuilder builder;
  for (qsizetype i = 0; i < points.size(); ++i) {
    if (i == 0) builder.moveTo(points[i]);
    else builder.lineTo(points[i]);
  }
  if (closed && !points.isEmpty()) builder.close();
  return builder.data;
}

}  // namespace tavu::svg
