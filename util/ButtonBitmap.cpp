#include "util/ButtonBitmap.h"

#include <QPainter>

#include "util/ButtonListener.h"

namespace tavu {

ButtonBitmap::ButtonBitmap(QIcon imagePressed, QIcon imageReleased, QString statusText, ButtonListener* listener,
                           QVariant userData, QWidget* parent)
    : QWidget(parent),
      imagePressed_(std::move(imagePressed)),
      imageReleased_(std::move(imageReleased)),
      statusText_(std::move(statusText)),
      listener_(listener),
      userData_(std::move(userData)) {
  setFixedSize(SIZE);
  setCursor(Qt::PointingHandCursor);
}

void ButtonBitmap::mousePressEvent(QMouseEvent*) {
  state_ = true;
  update();
}

void ButtonBitmap::mouseReleaseEvent(QMouseEvent*) {
  state_ = false;
  repaint();
  if (listener_) listener_->onActionEvent(userData_);
}

void ButtonBitmap::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QIcon& icon = state_ ? imagePressed_ : imageReleased_;
  painter.drawPixmap(0, 0, icon.pixmap(SIZE));
}

}  // namespace tavu
