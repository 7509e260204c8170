#pragma once

#include <QPushButton>

#include "speechui/Literal.h"

namespace tavu {

// A push button captioned from the catalogue's "BUTTON" section that says
// "Button:" and its description (else its caption) when it gains the focus.
class SButton : public QPushButton {
 public:
  explicit SButton(const QString& key, QWidget* parent = nullptr);
  // The description is looked up in "BUTTON" as well.
  SButton(const QString& key, const QString& descriptionKey, QWidget* parent = nullptr);
  SButton(const QString& key, const Literal& description, QWidget* parent = nullptr);

  QString getDescription() const;
  // Marks the first occurrence of the letter in the caption, without
  // regard to case.
  void setMnemonic(QChar mnemonic);

 private:
  QString caption;
  QString desc;
};

}  // namespace tavu
