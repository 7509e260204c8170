#pragma once

#include <QCheckBox>

#include "speechui/Literal.h"

namespace tavu {

// A check box that says "CheckBox:", its description and its state when it
// gains the focus, and its new state when it changes. The description is
// looked up in "UI_DESCRIPTION".
class SCheckBox : public QCheckBox {
 public:
  // No caption.
  explicit SCheckBox(const QString& key, QWidget* parent = nullptr);
  SCheckBox(const Literal& caption, const QString& key, QWidget* parent = nullptr);
  SCheckBox(bool selected, const QString& key, QWidget* parent = nullptr);

  const QString& getDescription() const { return desc; }
  QString focusText() const;

 private:
  QString stateText() const;

  QString desc;
};

}  // namespace tavu
