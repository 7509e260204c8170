#pragma once

#include <QString>

class QWidget;

namespace tavu {

// A plain message box with an OK button, modal to owner (none: to the
// program), until the speaking message box takes its place. Without a
// display to show it on, the message is logged instead.
void showPlainMessage(QWidget* owner, const QString& text);

}  // namespace tavu
