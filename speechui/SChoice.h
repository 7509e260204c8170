#pragma once

#include <QComboBox>
#include <QStringList>

namespace tavu {

// A drop-down choice that says "Combo Box", its description and its
// selected item when it gains the focus, and the selected item whenever the
// selection changes.
class SChoice : public QComboBox {
 public:
  explicit SChoice(QWidget* parent = nullptr);
  explicit SChoice(const QStringList& items, QWidget* parent = nullptr);
  // The item at selected is chosen when there is one; the description is
  // looked up in "UI_DESCRIPTION".
  SChoice(const QStringList& items, int selected, const QString& key, QWidget* parent = nullptr);

  void setDescription(const QString& key);
  // The selected item's text, or the catalogue's "none".
  QString selectedText() const;

 protected:
  void focusInEvent(QFocusEvent* event) override;

 private:
  QString desc;
};

}  // namespace tavu
