#pragma once

#include <QDialog>

namespace tavu::setup {

// The installer's About box: its name and version.
class AboutBox : public QDialog {
 public:
  explicit AboutBox(QWidget* parent);
};

}  // namespace tavu::setup
