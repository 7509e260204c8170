#pragma once

#include <QMenu>

namespace tavu {

// A menu captioned from the catalogue's "MENU" section that says "menu:"
// and its caption when it becomes selected (its title highlighted in the
// menu bar, or its item in the menu above).
class SMenu : public QMenu {
 public:
  explicit SMenu(const QString& key, QWidget* parent = nullptr);

  const QString& getCaption() const { return caption; }
  // Marks the first occurrence of the letter in the caption, without
  // regard to case.
  void setMnemonic(QChar mnemonic);

 private:
  QString caption;
};

}  // namespace tavu
