#include "setup/MessageDialog.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavu::setup {

MessageDialog::MessageDialog(const QString& text, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Alert!"));
  auto* layout = new QVBoxLayout(this);
  auto* message = new QPlainTextEdit(text, this);
  message->setReadOnly(true);
  message->setFocusPolicy(Qt::NoFocus);
  message->setMinimumSize(480, 100);
  layout->addWidget(message);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, Qt::Horizontal, this);
  buttons->setCenterButtons(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  buttons->button(QDialogButtonBox::Ok)->setFocus();
}

}  // namespace tavu::setup
