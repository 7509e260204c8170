#include "speechui/Mnemonic.h"

namespace tavu {

QString escapeMnemonics(const QString& caption) {
  QString escaped = caption;
  return escaped.replace(u'&', QStringLiteral("&&"));
}

QString withMnemonic(const QString& caption, QChar mnemonic) {
  const qsizetype at = mnemonic.isNull() ? -1 : caption.indexOf(mnemonic, 0, Qt::CaseInsensitive);
  if (at < 0) return escapeMnemonics(caption);
  return escapeMnemonics(caption.left(at)) + u'&' + escapeMnemonics(caption.mid(at));
}

}  // namespace tavu
