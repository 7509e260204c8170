#include "main/ChildrenViewer.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QVariant>

#include "canvas/KestoUtils.h"
#include "speech/Speech.h"
#include "speechui/Guarded.h"
#include "util/L.h"
#include "util/ValueChangedListener.h"

namespace tavu {

namespace {

QString uiText(const char* key) { return L::get(L::UI_DESCRIPTION, QString::fromLatin1(key)); }

bool isControl(QChar c) { return c.unicode() <= 31 || (c.unicode() >= 127 && c.unicode() <= 159); }

}  // namespace

ChildrenViewer::ChildrenViewer(ValueChangedListener& viewer, QWidget* parent) : QWidget(parent), viewer(viewer) {
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  list = new QListWidget;
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  layout->addWidget(list, 0, 0);
  list->installEventFilter(this);
  list->viewport()->installEventFilter(this);
  connect(list, &QListWidget::itemSelectionChanged, this, [this] { guarded([this] { selectionChanged(); }); });
}

void ChildrenViewer::requestFocus() { list->setFocus(); }

void ChildrenViewer::addChildrenToList(const DomNode& n) {
  if (n.isNull()) return;
  node = n;
  data.clear();
  QStringList texts;
  if (!n.parentNode().isNull()) {
    data.emplace_back();
    texts.append(PARENT_ENTRY);
  }
  for (DomNode child = n.firstChild(); !child.isNull(); child = child.nextSibling()) {
    if (!child.isElement()) continue;
    data.emplace_back(NodeHolder(child, KestoUtils::getTitleAndDescription(child)));
    texts.append(data.back()->toString());
  }
  const bool wasSilent = silent;
  silent = true;
  list->clear();
  list->addItems(texts);
  silent = wasSilent;
}

void ChildrenViewer::setData(const DomNode& n) {
  silent = true;
  addChildrenToList(n.parentNode());
  const int i = findNodeIndex(n);
  if (i >= 0) selectEntry(i, true);
  silent = false;
}

int ChildrenViewer::findNodeIndex(const DomNode& n) const {
  for (size_t i = 0; i < data.size(); ++i)
    if (data[i] && data[i]->getNode() == n) return int(i);
  return -1;
}

void ChildrenViewer::selectEntry(int index, bool quiet) {
  const bool wasSilent = silent;
  silent = quiet;
  list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
  list->scrollToItem(list->item(index));
  silent = wasSilent;
}

std::optional<std::optional<NodeHolder>> ChildrenViewer::selectedEntry() const {
  const QList<QListWidgetItem*> selected = list->selectedItems();
  if (selected.isEmpty()) return std::nullopt;
  const int row = list->row(selected.front());
  if (row < 0 || row >= int(data.size())) return std::nullopt;
  return data[size_t(row)];
}

void ChildrenViewer::execSelection() {
  const auto entry = selectedEntry();
  if (!entry) return;
  if (*entry)
    goDown((*entry)->getNode());
  else
    goUp();
}

void ChildrenViewer::goDown(const DomNode& n) {
  Speech::sayAndDisplay(L::get(L::MESSAGE, QStringLiteral("opening children")));
  addChildrenToList(n);
  selectEntry(0);
}

// Back on the level above, the element whose children were listed is the
// selected entry.
void ChildrenViewer::goUp() {
  Speech::sayAndDisplay(L::get(L::MESSAGE, QStringLiteral("opening parent element")));
  const DomNode from = node;
  addChildrenToList(node.parentNode());
  const int i = findNodeIndex(from);
  selectEntry(i >= 0 ? i : 0);
}

// ".." stands for the node whose children are listed.
void ChildrenViewer::selectionChanged() {
  if (silent) return;
  const auto entry = selectedEntry();
  if (!entry) return;
  if (*entry) {
    viewer.valueChanged(QVariant::fromValue((*entry)->getNode()));
    Speech::sayAndDisplay((*entry)->toString());
  } else {
    Speech::sayAndDisplay(uiText("parent element"));
    viewer.valueChanged(QVariant::fromValue(node));
  }
}

QString ChildrenViewer::selectedText() const {
  const auto entry = selectedEntry();
  if (!entry) return uiText("none");
  return *entry ? (*entry)->toString() : uiText("parent element");
}

int ChildrenViewer::getElementWithTitle(const QString& prefix) const {
  const QLocale locale;
  const QString lower = locale.toLower(prefix);
  for (size_t i = 0; i < data.size(); ++i) {
    if (!data[i]) continue;
    const DomElement& title = data[i]->getTitle();
    const QString text = title.isNull() ? QString() : NodeHolder::getElementText(title);
    if (locale.toLower(text).startsWith(lower)) return int(i);
  }
  return -1;
}

// A letter that matches nothing is dropped, and the next one starts anew.
void ChildrenViewer::keyTyped(QChar c, qint64 time) {
  if (isControl(c)) return;
  if (time - lastEventTime > TIME_DELAY) sb.clear();
  lastEventTime = time;
  const int i = getElementWithTitle(sb + c);
  if (i < 0) {
    lastEventTime = 0;
    return;
  }
  selectEntry(i);
  sb += c;
}

// The list takes Enter and Backspace itself: the dialog would press its
// first button. Its own type-ahead and select-all give way.
bool ChildrenViewer::keyPressed(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      execSelection();
      return true;
    case Qt::Key_Backspace:
      goUp();
      return true;
    default:
      break;
  }
  if (event.matches(QKeySequence::SelectAll)) return true;
  const QString text = event.text();
  if (text.isEmpty() || (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) return false;
  for (const QChar c : text) keyTyped(c, qint64(event.timestamp()));
  return !isControl(text.front());
}

bool ChildrenViewer::eventFilter(QObject* watched, QEvent* event) {
  bool handled = false;
  guarded([&] {
    if (watched == list && event->type() == QEvent::KeyPress) {
      handled = keyPressed(*static_cast<QKeyEvent*>(event));
    } else if (watched == list && event->type() == QEvent::FocusIn) {
      Speech::sayAndDisplay(uiText("List of Graphics elements.") + uiText("selected element:") + u' ' +
                            selectedText());
    } else if (watched == list && event->type() == QEvent::Enter) {
      Speech::sayAndDisplay(uiText("List of Graphics elements"));
    } else if (watched == list->viewport() && event->type() == QEvent::MouseButtonDblClick) {
      execSelection();
      handled = true;
    }
  });
  return handled;
}

}  // namespace tavu
