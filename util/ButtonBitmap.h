#pragma once

#include <QIcon>
#include <QVariant>
#include <QWidget>

namespace tavu {

class ButtonListener;

// The small picture button of the numeric editors: one picture while the
// mouse button is held on it, another otherwise; the listener is told on
// release.
class ButtonBitmap : public QWidget {
 public:
  ButtonBitmap(QIcon imagePressed, QIcon imageReleased, QString statusText, ButtonListener* listener = nullptr,
               QVariant userData = {}, QWidget* parent = nullptr);

  bool isPressed() const { return state_; }
  const QString& statusText() const { return statusText_; }
  QSize sizeHint() const override { return SIZE; }
  QSize minimumSizeHint() const override { return SIZE; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  static constexpr QSize SIZE{16, 8};

  QIcon imagePressed_;
  QIcon imageReleased_;
  QString statusText_;
  ButtonListener* listener_;
  QVariant userData_;
  bool state_ = false;
};

}  // namespace tavu
