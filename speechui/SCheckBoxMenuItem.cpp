#include "speechui/SCheckBoxMenuItem.h"

#include "util/L.h"

namespace tavu {

SCheckBoxMenuItem::SCheckBoxMenuItem(const QString& key, QChar mnemonic, bool selected, QObject* parent)
    : SMenuItem(key, mnemonic, parent) {
  setCheckable(true);
  setChecked(selected);
}

QString SCheckBoxMenuItem::selectedText() const {
  return withAcceleratorWords(
      *this, getCaption() + QStringLiteral(", ") +
                 L::get(L::UI_DESCRIPTION, isChecked() ? QStringLiteral("selected") : QStringLiteral("unselected")));
}

}  // namespace tavu
