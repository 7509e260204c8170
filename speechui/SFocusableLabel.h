#pragma once

#include <QLabel>

namespace tavu {

// A label that takes the keyboard focus and then says its text, which is
// shown as it stands (never looked up, never read as markup).
class SFocusableLabel : public QLabel {
 public:
  explicit SFocusableLabel(const QString& text, QWidget* parent = nullptr);

 protected:
  void focusInEvent(QFocusEvent* event) override;
};

}  // namespace tavu
