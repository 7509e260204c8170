#include "speechui/SList.h"

#include <QKeyEvent>

#include "speech/Speech.h"
#include "speechui/Guarded.h"
#include "speechui/SFocusListener.h"
#include "util/L.h"

namespace tavu {

SList::SList(QWidget* parent) : SList(QStringList{}, parent) {}

SList::SList(const QStringList& items, QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  addItems(items);
  installEventFilter(SFocusListener::getListener());
  connect(this, &QListWidget::itemSelectionChanged, this, [this] { guarded([this] { selectionChanged(); }); });
}

SList::SList(const QString& key, const QStringList& items, QWidget* parent) : SList(items, parent) {
  desc = L::get(L::UI_DESCRIPTION, key);
}

QString SList::focusText() const {
  const QList<QListWidgetItem*> selected = selectedItems();
  return L::get(L::UI_DESCRIPTION, QStringLiteral("List:")) + u' ' + desc + u',' +
         L::get(L::UI_DESCRIPTION, QStringLiteral("selected")) + QStringLiteral(": ") +
         (selected.isEmpty() ? L::get(L::UI_DESCRIPTION, QStringLiteral("none")) : selected.front()->text());
}

// Qt makes the first entry current without selecting it, so its own first
// Down would go to the second.
void SList::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier && selectedItems().isEmpty() &&
      count() > 0) {
    setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    event->accept();
    return;
  }
  QListWidget::keyPressEvent(event);
}

void SList::selectionChanged() {
  const QList<QListWidgetItem*> selected = selectedItems();
  if (!selected.isEmpty()) Speech::sayAndDisplay(selected.front()->text());
}

}  // namespace tavu
