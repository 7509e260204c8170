#pragma once

#include "svg/Dom.h"
#include <QListWidget>
#include <QWidget>
#include <optional>
#include <vector>

#include "document/NodeHolder.h"

class QKeyEvent;

namespace tavu {

class ValueChangedListener;

// The elements list: the child elements of one node of the drawing as a
// speaking list, walked with the keyboard. Moving through it speaks each
// entry and tells the viewer of its node; Enter (or a double click) opens
// an entry's children, Backspace (or "..") goes back up; typed letters
// jump to the first entry whose title begins with them.
class ChildrenViewer : public QWidget {
 public:
  // Letters typed within this many milliseconds of each other make one
  // prefix.
  static constexpr int TIME_DELAY = 1000;
  static inline const QString PARENT_ENTRY = QStringLiteral("..");

  explicit ChildrenViewer(ValueChangedListener& viewer, QWidget* parent = nullptr);

  // Lists the node's siblings with the node selected, silently.
  void setData(const DomNode& n);
  // Lists the children of n: ".." first when n has a parent.
  void addChildrenToList(const DomNode& n);
  // The entry of the node; -1 when it is not listed.
  int findNodeIndex(const DomNode& n) const;
  // Opens the selected entry: its children, or the parent for "..".
  void execSelection();
  void goDown(const DomNode& n);
  void goUp();
  // The first entry whose title begins with the prefix, in any letter
  // case; -1 when none does.
  int getElementWithTitle(const QString& prefix) const;
  // Type-ahead: a typed character at a time in milliseconds.
  void keyTyped(QChar c, qint64 time);

  QListWidget& getList() const { return *list; }
  // The node whose children are listed.
  const DomNode& getNode() const { return node; }
  void requestFocus();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool keyPressed(const QKeyEvent& event);
  void selectionChanged();
  // Selects and shows the entry; the change is announced unless silent.
  void selectEntry(int index, bool silent = false);
  QString selectedText() const;
  // The selected entry: none without a selection, a holder without a
  // value for "..".
  std::optional<std::optional<NodeHolder>> selectedEntry() const;

  QListWidget* list = nullptr;
  // One per entry: none for "..".
  std::vector<std::optional<NodeHolder>> data;
  DomNode node;
  // Set while the list is filled or set by the program: no announcement.
  bool silent = false;
  ValueChangedListener& viewer;
  // Type-ahead.
  QString sb;
  qint64 lastEventTime = -1;
};

}  // namespace tavu
