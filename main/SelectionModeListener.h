#pragma once

#include <QObject>
#include <optional>

#include "main/AInteractor.h"
#include "main/Main.h"
#include "svg/TextSelection.h"
#include "util/ValueChangedListener.h"

class QMouseEvent;

namespace tavu {

// Selection mode, the normal pointer mode: a press on the drawing speaks
// what lies under it (the text run of a text, else the element's
// description), shows it in the status bar and selects the shape; a run
// of text is highlighted once the finger is lifted. Also the Selection
// Mode command.
class Main::SelectionModeListener : public QObject, public AInteractor {
 public:
  // The highlight of a touched run follows the release after this long.
  static constexpr int TEXT_SELECTION_DELAY_MS = 100;

  explicit SelectionModeListener(Main& owner) : owner(owner) {}

  // Says "Selection mode" and makes this the current pointer mode; while
  // a value listener is set, only tells that listener instead.
  void actionPerformed();
  // Another pointer mode that confirms its steps with the command (Space);
  // none gives the command back.
  void setActionListener(ValueChangedListener* listener) { valueListener = listener; }
  void startInteraction() override;
  void endInteraction() override;

  void mousePressed(const QMouseEvent& event);
  void mouseReleased();
  void processMouseClick(const QMouseEvent& event);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void sayTextRun(const svg::TextNode& node);
  void selectMarkedText();

  Main& owner;
  ValueChangedListener* valueListener = nullptr;
  // The run of text touched last, until the next press.
  std::optional<svg::TextMark> startMark, endMark;
};

}  // namespace tavu
