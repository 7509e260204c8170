#include "speechui/SLabel.h"

#include "util/L.h"

namespace tavu {

SLabel::SLabel(const QString& key, QWidget* parent) : QLabel(L::get(L::LABEL, key), parent) {
  setTextFormat(Qt::PlainText);
}

}  // namespace tavu
