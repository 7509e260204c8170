#pragma once

#include <QDialog>

namespace tavu::setup {

// The installer's message: a text and OK, titled "Alert!".
class MessageDialog : public QDialog {
 public:
  MessageDialog(const QString& text, QWidget* parent);
};

}  // namespace tavu::setup
