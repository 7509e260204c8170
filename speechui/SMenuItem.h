#pragma once

#include <QAction>
#include <optional>

#include "speechui/Literal.h"

namespace tavu {

// A menu item captioned from the catalogue's "MENU" section that says its
// caption and its accelerator when it becomes selected (armed by the mouse
// or the keyboard).
class SMenuItem : public QAction {
 public:
  explicit SMenuItem(const QString& key, QChar mnemonic = {}, QObject* parent = nullptr);
  // Captioned as it stands (a file name), without mnemonic.
  explicit SMenuItem(const Literal& caption, QObject* parent = nullptr);

  const QString& getCaption() const { return caption; }
  // The words for the item's accelerator, "Control ALT S" say: a word per
  // modifier in the order Control, Alt, Shift, then the key's name; none
  // without an accelerator.
  static std::optional<QString> getAccelleratorDecription(const QAction& item);
  // Caption, then " : " and the accelerator words when it has one.
  static QString withAcceleratorWords(const QAction& item, const QString& text);

 protected:
  // Says what the item says when it becomes selected.
  virtual QString selectedText() const;

 private:
  void init(QChar mnemonic);

  QString caption;
};

}  // namespace tavu
