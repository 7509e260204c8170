#include "speechui/SMenuItem.h"

#include <QKeySequence>

#include "speech/Speech.h"
#include "speechui/Guarded.h"
#include "speechui/Mnemonic.h"
#include "util/L.h"

namespace tavu {

SMenuItem::SMenuItem(const QString& key, QChar mnemonic, QObject* parent)
    : QAction(parent), caption(L::get(L::MENU, key)) {
  init(mnemonic);
}

SMenuItem::SMenuItem(const Literal& caption, QObject* parent) : QAction(parent), caption(caption.text) {
  init(QChar());
}

void SMenuItem::init(QChar mnemonic) {
  setText(withMnemonic(caption, mnemonic));
  connect(this, &QAction::hovered, this, [this] { guarded([this] { Speech::sayAndDisplay(selectedText()); }); });
}

QString SMenuItem::selectedText() const { return withAcceleratorWords(*this, caption); }

std::optional<QString> SMenuItem::getAccelleratorDecription(const QAction& item) {
  const QKeySequence accelerator = item.shortcut();
  if (accelerator.isEmpty()) return std::nullopt;
  const QKeyCombination combination = accelerator[0];
  const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
  QString words;
  if (modifiers & Qt::ControlModifier) words += L::get(L::KEY, QStringLiteral("Control")) + u' ';
  if (modifiers & Qt::AltModifier) words += L::get(L::KEY, QStringLiteral("ALT")) + u' ';
  if (modifiers & Qt::ShiftModifier) words += L::get(L::KEY, QStringLiteral("SHIFT")) + u' ';
  return words + QKeySequence(combination.key()).toString(QKeySequence::NativeText);
}

QString SMenuItem::withAcceleratorWords(const QAction& item, const QString& text) {
  const std::optional<QString> words = getAccelleratorDecription(item);
  return words ? text + QStringLiteral(" : ") + *words : text;
}

}  // namespace tavu
