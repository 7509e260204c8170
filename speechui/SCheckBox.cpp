#include "speechui/SCheckBox.h"

#include <QSignalBlocker>

#include "speech/Speech.h"
#include "speechui/Guarded.h"
#include "speechui/Mnemonic.h"
#include "speechui/SFocusListener.h"
#include "util/L.h"

namespace tavu {

SCheckBox::SCheckBox(const QString& key, QWidget* parent) : SCheckBox(Literal{}, key, parent) {}

// The initial state is not announced.
SCheckBox::SCheckBox(bool selected, const QString& key, QWidget* parent) : SCheckBox(key, parent) {
  const QSignalBlocker quiet(this);
  setChecked(selected);
}

SCheckBox::SCheckBox(const Literal& caption, const QString& key, QWidget* parent)
    : QCheckBox(escapeMnemonics(caption.text), parent), desc(L::get(L::UI_DESCRIPTION, key)) {
  installEventFilter(SFocusListener::getListener());
  connect(this, &QCheckBox::toggled, this, [this] { guarded([this] { Speech::sayAndDisplay(stateText()); }); });
}

QString SCheckBox::focusText() const {
  return L::get(L::UI_DESCRIPTION, QStringLiteral("CheckBox:")) + u' ' + desc + QStringLiteral(", ") + stateText();
}

QString SCheckBox::stateText() const {
  return L::get(L::UI_DESCRIPTION, isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked"));
}

}  // namespace tavu
