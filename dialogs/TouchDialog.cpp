/*
 * Runs a frameless modal window that turns mouse releases into touch() and releases of Space into
 * confirmCandidate(), both supplied by the derived class. run() blocks until finish() has stored
 * the result and ended the loop. Derived classes call finish(true) when they have what they need;
 * Escape goes through cancel(), which speaks first.
 */
#include "dialogs/TouchDialog.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "speech/Speech.h"
#include "util/StandardStreams.h"

namespace tavu {

TouchDialog::TouchDialog(const QString& title, const QColor& background) : SDialog(nullptr) {
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setWindowModality(Qt::ApplicationModal);
  setWindowTitle(title);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, background);
  setPalette(colours);
  setAutoFillBackground(true);
  setFocusPolicy(Qt::StrongFocus);
}

bool TouchDialog::run(const QRect& area) {
  setGeometry(area);
  if (!canShow()) {
    logUnshown(windowTitle());
    return false;
  }
  setFocus();
  exec();
  return result;
}

void TouchDialog::cancel() {
  Speech::sayAndDisplay(cancelText());
  finish(false);
}

void TouchDialog::finish(bool finished) {
  result = finished;
  // done() does not pass through reject(), which is overridden to call finish() and would
  // otherwise recurse.
  done(finished ? Accepted : Rejected);
}

// The keys act on release only.
void TouchDialog::keyPressEvent(QKeyEvent* event) {
  // Accepting the press keeps Escape from QDialog, which would reject at once and end the dialog
  // without the spoken cancel text.
  if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Escape)
    event->accept();
  else
    SDialog::keyPressEvent(event);
}

void TouchDialog::keyReleaseEvent(QKeyEvent* event) {
  // A held key sends repeated releases; only the real one counts, so holding Space confirms once.
  if (event->isAutoRepeat()) return;
  out().println("keyReleased: " + QString::number(event->key()));
  if (event->key() == Qt::Key_Space) confirmCandidate();
  if (event->key() == Qt::Key_Escape) cancel();
}

// Touches are passed on in screen coordinates, independent of where the window lies.
void TouchDialog::mouseReleaseEvent(QMouseEvent* event) { touch(event->globalPosition().toPoint()); }

// The close box ends the dialog as cancelled, silently.
void TouchDialog::reject() { finish(false); }

}  // namespace tavu
