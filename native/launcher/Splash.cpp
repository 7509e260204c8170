#include "native/launcher/Splash.h"

#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QScreen>

namespace tavu::launcher {

namespace {

// The braille cells of "tavu": dots 1 to 3 run down the left column, 4 to 6
// down the right one.
constexpr int BRAILLE_TAVU[][6] = {
    {0, 1, 1, 1, 1, 0},  // t: dots 2 3 4 5
    {1, 0, 0, 0, 0, 0},  // a: dot 1
    {1, 1, 1, 0, 0, 1},  // v: dots 1 2 3 6
    {1, 0, 1, 0, 0, 1},  // u: dots 1 3 6
};

// A raised dot, lit from the top left like embossed paper.
void paintDot(QPainter& painter, QPointF centre, qreal radius) {
  QRadialGradient shade(centre - QPointF(radius / 3, radius / 3), radius * 1.4);
  shade.setColorAt(0, QColor(255, 255, 255));
  shade.setColorAt(1, QColor(150, 170, 200));
  painter.setPen(QPen(QColor(40, 60, 100, 120), 1));
  painter.setBrush(shade);
  painter.drawEllipse(centre, radius, radius);
}

// The cells of "tavu", centred on the sheet.
void paintBraille(QPainter& painter, const QRectF& sheet) {
  constexpr qreal dotPitch = 26, cellPitch = 70, radius = 9;
  const QPointF span(3 * cellPitch + dotPitch, 2 * dotPitch);
  const QPointF origin = sheet.center() - span / 2;
  for (int cell = 0; cell < 4; ++cell)
    for (int dot = 0; dot < 6; ++dot)
      if (BRAILLE_TAVU[cell][dot])
        paintDot(painter, origin + QPointF(cell * cellPitch + (dot / 3) * dotPitch, (dot % 3) * dotPitch), radius);
}

void paintTitle(QPainter& painter, const QRect& area) {
  QFont font("DejaVu Sans", 40, QFont::Bold);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(area, Qt::AlignCenter, "TAVU Viewer");
}

void paintPicture(QPainter& painter, const QRect& area) {
  QLinearGradient background(area.topLeft(), area.bottomRight());
  background.setColorAt(0, QColor(16, 42, 92));
  background.setColorAt(1, QColor(40, 96, 150));
  painter.fillRect(area, background);
  painter.setRenderHint(QPainter::Antialiasing);
  // A sheet of paper with the name embossed on it.
  const QRectF sheet(area.width() * 0.18, area.height() * 0.56, area.width() * 0.64, area.height() * 0.32);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(235, 240, 248));
  painter.drawRoundedRect(sheet, 8, 8);
  paintBraille(painter, sheet);
  paintTitle(painter, QRect(area.left(), area.top() + 40, area.width(), area.height() / 3));
}

}  // namespace

Splash::Splash() : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setFixedSize(WIDTH, HEIGHT);
  const QRect desktop = QGuiApplication::primaryScreen()->geometry();
  move(desktop.left() + (desktop.width() - WIDTH) / 2, desktop.top() + (desktop.height() - HEIGHT) / 2);
}

void Splash::finish() { done(Accepted); }

void Splash::reject() {}

void Splash::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      event->accept();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

void Splash::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintPicture(painter, rect());
}

}  // namespace tavu::launcher
