/*
 * Gives dialogs their shared setup, a check whether they can be shown at all, and a log for those
 * that cannot. Derived dialogs call canShow() before exec() and logUnshown() in its place.
 */
#include "dialogs/SDialog.h"

#include <QGuiApplication>

#include "params/Preferences.h"
#include "platform/LogFile.h"
#include "speechui/Guarded.h"
#include "util/WindowUtils.h"

namespace tavu {

SDialog::SDialog(QWidget* owner) : QDialog(owner) {
  setModal(true);
  setFont(Preferences::currentUIFont());
  setAccessibleDescription(ACCESSIBLE_DESCRIPTION);
}

bool SDialog::canShow() {
  const QString platform = QGuiApplication::platformName();
  return !platform.isEmpty() && platform != u"offscreen" && platform != u"minimal";
}

namespace {

QString& logFileName() {
  // A local static is created on first use, so the name can be set at any stage of startup. While
  // it is empty, logUnshown() drops its text.
  static QString name;
  return name;
}

}  // namespace

void SDialog::setLogFileName(const QString& name) { logFileName() = name; }

void SDialog::logUnshown(const QString& text) {
  if (!logFileName().isEmpty()) platform::appendLogLine(logFileName().toStdString(), text.toStdString());
}

void SDialog::packAndCentre() {
  // The size must be settled first, since the centred position depends on it.
  adjustSize();
  WindowUtils::centerDialog(this);
}

bool SDialog::event(QEvent* event) {
  // Stays false when a handler throws, so the event then counts as not handled.
  bool handled = false;
  guarded([&] { handled = QDialog::event(event); });
  return handled;
}

}  // namespace tavu
