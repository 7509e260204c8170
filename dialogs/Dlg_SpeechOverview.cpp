/*
 * Shows a read-only text that can be left by keyboard. The constructor builds the widgets once;
 * edit() then fills in the text, sizes the dialog and blocks in exec() until onClose() hides it.
 * Key presses for the text area pass through eventFilter() first, which logs them and takes out
 * Tab.
 */
#include "dialogs/Dlg_SpeechOverview.h"

#include <QGridLayout>
#include <QKeyEvent>

#include "speechui/Guarded.h"
#include "speechui/SButton.h"
#include "speechui/STextArea.h"
#include "util/L.h"
#include "util/StandardStreams.h"
#include "util/WindowUtils.h"

namespace tavu {

Dlg_SpeechOverview::Dlg_SpeechOverview(QWidget* frame)
    : SDialog(frame), textArea(new STextArea(QString(), QStringLiteral("text overview"), ROWS, COLUMNS)) {
  setWindowTitle(L::get(L::TITLE, QStringLiteral("Speech Overview")));
  textArea->makeReadOnly();
  textArea->installEventFilter(this);
  WindowUtils::constrain(this, textArea, 0, 0, 1, 1, WindowUtils::BOTH, WindowUtils::CENTER, 1, 1, 3, 3, 3, 3);
  auto* buttons = new QWidget;
  auto* grid = new QGridLayout(buttons);
  grid->setContentsMargins(0, 0, 0, 0);
  auto* close = new SButton(QStringLiteral("Close"), buttons);
  close->setMnemonic(u'C');
  closeButton = close;
  connect(close, &QPushButton::clicked, this, [this] { guarded([this] { onClose(); }); });
  grid->addWidget(close, 0, 0, Qt::AlignCenter);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  WindowUtils::constrain(this, buttons, 0, 1, 1, 1, WindowUtils::HORIZONTAL, WindowUtils::CENTER, 1, 0);
  QWidget::setTabOrder(textArea, close);
}

bool Dlg_SpeechOverview::edit(const QString& text) {
  setModal(true);
  textArea->setPlainText(text);
  // Packing comes after the text is set and before the dialog is shown, so it opens at its final
  // size and place.
  packAndCentre();
  if (!canShow()) {
    logUnshown(windowTitle());
    return result;
  }
  textArea->setFocus();
  exec();
  return result;
}

bool Dlg_SpeechOverview::eventFilter(QObject* watched, QEvent* event) {
  // The type check must come before the cast below, since only a key press may be treated as a
  // QKeyEvent.
  if (watched != textArea || event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  out().println("keyPressed: key " + QString::number(key->key()) + " text " + key->text());
  // Returning true keeps Tab from the text area. Other keys go on to it, including Shift+Tab,
  // which Qt reports as Key_Backtab.
  if (key->key() != Qt::Key_Tab) return false;
  closeButton->setFocus(Qt::TabFocusReason);
  return true;
}

void Dlg_SpeechOverview::onClose() {
  result = false;
  // Hiding a dialog also ends its exec(), so edit() returns from here.
  hide();
}

}  // namespace tavu
