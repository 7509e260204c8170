#include "speechui/SMenu.h"

#include "speech/Speech.h"
#include "speechui/Guarded.h"
#include "speechui/Mnemonic.h"
#include "util/L.h"

namespace tavu {

SMenu::SMenu(const QString& key, QWidget* parent) : QMenu(parent), caption(L::get(L::MENU, key)) {
  setTitle(escapeMnemonics(caption));
  connect(menuAction(), &QAction::hovered, this, [this] {
    guarded([this] {
      Speech::sayAndDisplay(L::get(L::UI_DESCRIPTION, QStringLiteral("menu:")) + u' ' + caption);
    });
  });
}

void SMenu::setMnemonic(QChar mnemonic) { setTitle(withMnemonic(caption, mnemonic)); }

}  // namespace tavu
