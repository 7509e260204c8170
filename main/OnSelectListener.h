#pragma once

#include <QObject>
#include <QString>

#include "canvas/RubberBand.h"
#include "main/Main.h"

namespace tavu {

// Select Text and Select Elements: two clicks mark the corners of a
// rectangle, and the elements of the tag inside it become the selection;
// their number is spoken. The clicks also reach the pointer mode that runs
// (normally selection mode), which answers them as usual. One object per
// command, for the whole run.
class Main::OnSelectListener : public QObject {
 public:
  // tag: the element name selected, "*" for any; cursor: its index in the
  // cursors.
  OnSelectListener(Main& owner, QString tag, int cursor)
      : owner(owner), selectionTag(std::move(tag)), cursor(cursor), rubberBand(*owner.svgCanvas) {}

  // Starts the selection, again from its first corner when it waits.
  void actionPerformed();
  // A run that waits ends without selecting.
  void cancel();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void mouseReleased(const QPoint& point);
  void finish();
  void stopWaiting();

  Main& owner;
  const QString selectionTag;
  const int cursor;
  RubberBand rubberBand;
  int clickCount = 0;
  bool waiting = false;
};

}  // namespace tavu
