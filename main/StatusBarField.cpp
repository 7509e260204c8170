#include "main/StatusBarField.h"

#include <QLineEdit>
#include <QMetaObject>

namespace tavu {

namespace {

// Directly on the GUI thread, else queued to it; nothing once the field
// is gone.
template <typename Change>
void onGuiThread(const QPointer<QLineEdit>& field, Change change) {
  if (!field) return;
  QMetaObject::invokeMethod(field.data(), [field, change] {
    if (field) change(*field);
  });
}

}  // namespace

void Main::StatusBarField::setText(const QString& text) {
  onGuiThread(field, [text](QLineEdit& line) { line.setText(text); });
}

void Main::StatusBarField::select(int start, int end) {
  onGuiThread(field, [start, end](QLineEdit& line) { line.setSelection(start, end - start); });
}

}  // namespace tavu
