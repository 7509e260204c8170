#include "speechui/SButton.h"

#include "speechui/Mnemonic.h"
#include "speechui/SFocusListener.h"
#include "util/L.h"

namespace tavu {

SButton::SButton(const QString& key, QWidget* parent) : SButton(key, Literal{}, parent) {}

SButton::SButton(const QString& key, const QString& descriptionKey, QWidget* parent)
    : SButton(key, Literal{L::get(L::BUTTON, descriptionKey)}, parent) {}

SButton::SButton(const QString& key, const Literal& description, QWidget* parent)
    : QPushButton(parent), caption(L::get(L::BUTTON, key)), desc(description.text) {
  setText(escapeMnemonics(caption));
  installEventFilter(SFocusListener::getListener());
}

void SButton::setMnemonic(QChar mnemonic) { setText(withMnemonic(caption, mnemonic)); }

QString SButton::getDescription() const {
  return L::get(L::UI_DESCRIPTION, QStringLiteral("Button:")) + u' ' + (desc.isEmpty() ? caption : desc);
}

}  // namespace tavu
