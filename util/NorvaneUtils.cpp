#include "util/NorvaneUtils.h"

namespace tavu {

const QFont& NorvaneUtils::getDialogFont() {
  static const QFont dialogFont = [] {
    QFont font(QStringLiteral("Sans Serif"), 11);
    font.setStyleHint(QFont::SansSerif);
    return font;
  }();
  return dialogFont;
}

}  // namespace tavu
