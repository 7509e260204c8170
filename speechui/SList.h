#pragma once

#include <QListWidget>
#include <QStringList>

namespace tavu {

// A single-selection list that says its description and selected entry when
// it gains the focus, and each entry that becomes selected. With nothing
// selected, the first Down selects the first entry.
class SList : public QListWidget {
 public:
  explicit SList(QWidget* parent = nullptr);
  explicit SList(const QStringList& items, QWidget* parent = nullptr);
  // The description is looked up in "UI_DESCRIPTION".
  explicit SList(const QString& key, const QStringList& items = {}, QWidget* parent = nullptr);

  const QString& getDesc() const { return desc; }
  QString focusText() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void selectionChanged();

  QString desc;
};

}  // namespace tavu
