#pragma once

#include <QChar>
#include <QString>

namespace tavu {

// The caption with every "&" doubled, so that Qt shows it and takes no
// mnemonic from it.
QString escapeMnemonics(const QString& caption);

// The escaped caption with the first occurrence of the letter, matched
// without regard to case, marked as its mnemonic; as escaped when the
// letter is 0 or not in the caption.
QString withMnemonic(const QString& caption, QChar mnemonic);

}  // namespace tavu
