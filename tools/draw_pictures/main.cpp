// Draws the toolbar, cursor and about-box pictures of the main frame into
// main/images/ (run by hand; the pictures are committed):
//   build/tools/draw_pictures main/images
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>

namespace {

constexpr QSize BUTTON(24, 24), CURSOR(32, 32), SPLASH(360, 200);

struct Picture {
  const char* path;
  QSize size;
  std::function<void(QPainter&)> draw;
};

QPen pen(QColor colour, double width) { return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// A magnifier with a plus, a minus or nothing on its glass.
void magnifier(QPainter& p, int sign) {
  p.setPen(pen(Qt::black, 2));
  p.setBrush(QColor(220, 235, 255));
  p.drawEllipse(QPointF(10, 10), 7, 7);
  p.setPen(pen(Qt::black, 3));
  p.drawLine(QPointF(15, 15), QPointF(21, 21));
  p.setPen(pen(Qt::black, 2));
  if (sign != 0) p.drawLine(QPointF(6.5, 10), QPointF(13.5, 10));
  if (sign > 0) p.drawLine(QPointF(10, 6.5), QPointF(10, 13.5));
}

// Four corner marks around the whole picture or a small shape.
void fit(QPainter& p, bool selection) {
  p.setPen(pen(Qt::black, 2));
  for (const QPointF& corner : {QPointF(3, 3), QPointF(21, 3), QPointF(21, 21), QPointF(3, 21)}) {
    const double dx = corner.x() < 12 ? 5 : -5, dy = corner.y() < 12 ? 5 : -5;
    p.drawLine(corner, corner + QPointF(dx, 0));
    p.drawLine(corner, corner + QPointF(0, dy));
  }
  p.setBrush(selection ? QColor(255, 200, 60) : QColor(120, 170, 230));
  p.setPen(pen(Qt::black, 1));
  if (selection)
    p.drawEllipse(QPointF(12, 12), 4, 4);
  else
    p.drawRect(QRectF(7, 7, 10, 10));
}

// A filled arrow pointing by angle degrees (0: right).
void arrow(QPainter& p, double angle) {
  p.translate(12, 12);
  p.rotate(angle);
  QPainterPath path;
  path.moveTo(9, 0);
  path.lineTo(1, -8);
  path.lineTo(1, -3);
  path.lineTo(-9, -3);
  path.lineTo(-9, 3);
  path.lineTo(1, 3);
  path.lineTo(1, 8);
  path.closeSubpath();
  p.setPen(pen(Qt::black, 1.5));
  p.setBrush(QColor(90, 160, 90));
  p.drawPath(path);
}

void selectElements(QPainter& p) {
  p.setPen(QPen(Qt::black, 1.5, Qt::DashLine));
  p.drawRect(QRectF(2.5, 2.5, 19, 19));
  p.setPen(pen(Qt::black, 1));
  p.setBrush(QColor(120, 170, 230));
  p.drawRect(QRectF(6, 6, 6, 6));
  p.setBrush(QColor(255, 200, 60));
  p.drawEllipse(QPointF(15, 15), 3.5, 3.5);
}

void selectText(QPainter& p) {
  p.fillRect(QRectF(3, 7, 18, 10), QColor(150, 200, 255));
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(11);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::black);
  p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("Ab"));
}

// Cursors: black drawings with a white outline, readable on any drawing.
void outlined(QPainter& p, const QPainterPath& path, double width) {
  p.setBrush(Qt::NoBrush);
  p.setPen(pen(Qt::white, width + 2));
  p.drawPath(path);
  p.setPen(pen(Qt::black, width));
  p.drawPath(path);
}

void cursorSelectText(QPainter& p) {
  QPainterPath beam;  // an I-beam whose top is at the hot spot 4, 2
  beam.moveTo(1, 2);
  beam.lineTo(7, 2);
  beam.moveTo(4, 2);
  beam.lineTo(4, 20);
  beam.moveTo(1, 20);
  beam.lineTo(7, 20);
  outlined(p, beam, 1.5);
}

void cursorSelectElements(QPainter& p) {
  QPainterPath cross;  // a cross centred on the hot spot 15, 15 with a small box
  cross.moveTo(15, 3);
  cross.lineTo(15, 27);
  cross.moveTo(3, 15);
  cross.lineTo(27, 15);
  cross.addRect(QRectF(10, 10, 10, 10));
  outlined(p, cross, 1.5);
}

void cursorFind(QPainter& p) {
  QPainterPath glass;  // a magnifier whose handle ends at the hot spot 5, 20
  glass.addEllipse(QPointF(15, 10), 7, 7);
  glass.moveTo(10, 15);
  glass.lineTo(5, 20);
  outlined(p, glass, 2);
}

// The about box: a sheet of raised dots and a finger touching it, under
// the program's name.
void splash(QPainter& p) {
  p.fillRect(QRectF(0, 0, SPLASH.width(), SPLASH.height()), QColor(250, 247, 238));
  p.setPen(pen(QColor(120, 110, 90), 1.5));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(24, 70, 200, 110));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 60, 60));
  for (int row = 0; row < 5; ++row)
    for (int column = 0; column < 16; ++column)
      if ((row * 7 + column * 3) % 5 != 0) p.drawEllipse(QPointF(40 + column * 11.5, 90 + row * 18), 2.5, 2.5);
  QPainterPath finger;
  finger.moveTo(250, 200);
  finger.cubicTo(245, 160, 205, 150, 196, 126);
  finger.cubicTo(190, 110, 214, 108, 222, 124);
  finger.cubicTo(236, 112, 262, 120, 276, 140);
  finger.lineTo(300, 200);
  p.setPen(pen(QColor(110, 70, 40), 2));
  p.setBrush(QColor(240, 200, 165));
  p.drawPath(finger);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(34);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(30, 60, 120));
  p.drawText(QRectF(0, 10, SPLASH.width(), 50), Qt::AlignCenter, QStringLiteral("TAVU Viewer"));
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: draw_pictures <images folder>\n");
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  const std::vector<Picture> pictures = {
      {"toolbar/buttonZoomIn.png", BUTTON, [](QPainter& p) { magnifier(p, 1); }},
      {"toolbar/buttonZoomOut.png", BUTTON, [](QPainter& p) { magnifier(p, -1); }},
      {"toolbar/buttonFitToWindow.png", BUTTON, [](QPainter& p) { fit(p, false); }},
      {"toolbar/buttonFitSelectionToWindow.png", BUTTON, [](QPainter& p) { fit(p, true); }},
      {"toolbar/buttonPanLeft.png", BUTTON, [](QPainter& p) { arrow(p, 180); }},
      {"toolbar/buttonPanRight.png", BUTTON, [](QPainter& p) { arrow(p, 0); }},
      {"toolbar/buttonPanUp.png", BUTTON, [](QPainter& p) { arrow(p, -90); }},
      {"toolbar/buttonPanDown.png", BUTTON, [](QPainter& p) { arrow(p, 90); }},
      {"toolbar/buttonSelectElements.png", BUTTON, selectElements},
      {"toolbar/buttonSelectText.png", BUTTON, selectText},
      {"toolbar/buttonFind.png", BUTTON, [](QPainter& p) { magnifier(p, 0); }},
      {"cursors/cursorSelectText.png", CURSOR, cursorSelectText},
      {"cursors/cursorSelectElements.png", CURSOR, cursorSelectElements},
      {"cursors/cursorFind.png", CURSOR, cursorFind},
      {"TavuViewer_splash.png", SPLASH, splash},
  };
  for (const Picture& picture : pictures) {
    QImage image(picture.size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    picture.draw(painter);
    painter.end();
    const QString path = folder.filePath(QString::fromLatin1(picture.path));
    QDir().mkpath(QFileInfo(path).path());
    if (!image.save(path)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
