#include "speechui/SFocusableLabel.h"

#include "speech/Speech.h"
#include "speechui/Guarded.h"
#include "speechui/SFocusListener.h"

namespace tavu {

SFocusableLabel::SFocusableLabel(const QString& text, QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setText(text);
  setFocusPolicy(Qt::StrongFocus);
}

void SFocusableLabel::focusInEvent(QFocusEvent* event) {
  QLabel::focusInEvent(event);
  if (SFocusListener::isFocusChange(*this)) guarded([&] { Speech::sayAndDisplay(text()); });
}

}  // namespace tavu
