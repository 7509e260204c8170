#include "speechui/SChoice.h"

#include "speech/Speech.h"
#include "speechui/Guarded.h"
#include "speechui/SFocusListener.h"
#include "util/L.h"

namespace tavu {

SChoice::SChoice(QWidget* parent) : SChoice(QStringList{}, parent) {}

SChoice::SChoice(const QStringList& items, QWidget* parent) : SChoice(items, -1, QString(), parent) {}

SChoice::SChoice(const QStringList& items, int selected, const QString& key, QWidget* parent) : QComboBox(parent) {
  addItems(items);
  if (selected >= 0 && selected < count()) setCurrentIndex(selected);
  if (!key.isEmpty()) setDescription(key);
  connect(this, &QComboBox::currentIndexChanged, this,
          [this] { guarded([this] { Speech::sayAndDisplay(selectedText()); }); });
}

void SChoice::setDescription(const QString& key) { desc = L::get(L::UI_DESCRIPTION, key); }

QString SChoice::selectedText() const {
  return currentIndex() < 0 ? L::get(L::UI_DESCRIPTION, QStringLiteral("none")) : currentText();
}

void SChoice::focusInEvent(QFocusEvent* event) {
  QComboBox::focusInEvent(event);
  if (SFocusListener::isFocusChange(*this)) guarded([this] {
    Speech::sayAndDisplay(L::get(L::UI_DESCRIPTION, QStringLiteral("Combo Box")) + u' ' + desc + u' ' +
                          L::get(L::UI_DESCRIPTION, QStringLiteral("Selected")) + u' ' + selectedText());
  });
}

}  // namespace tavu
