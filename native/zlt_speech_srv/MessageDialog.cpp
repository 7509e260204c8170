#include "native/zlt_speech_srv/MessageDialog.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "native/zlt_speech_srv/ServerHost.h"

namespace tavu::speech_server {

MessageDialog::MessageDialog(const QString& message) : buttons_(new QHBoxLayout) {
  setWindowTitle(QStringLiteral("Norvane Speech Server"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLineEdit(message, this);
  text->setReadOnly(true);
  layout->addWidget(text);
  layout->addLayout(buttons_);
  addChoice(QStringLiteral("&Restart Speech Server"), static_cast<int>(RestartChoice::RESTART));
  addChoice(QStringLiteral("Restart with &Different Voice"),
            static_cast<int>(RestartChoice::RESTART_WITH_DIFFERENT_VOICE));
  addChoice(QStringLiteral("&Close Without Restart"), static_cast<int>(RestartChoice::CLOSE_WITHOUT_RESTART));
  adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect desktop = screen->geometry();
    move(desktop.x() + (desktop.width() - width()) / 2, desktop.y() + (desktop.height() - height()) / 2);
  }
}

void MessageDialog::addChoice(const QString& caption, int result) {
  auto* button = new QPushButton(caption, this);
  button->setDefault(result == static_cast<int>(RestartChoice::RESTART));
  connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
  buttons_->addWidget(button);
}

// Escape does not end it: only a choice does.
void MessageDialog::reject() {}

void MessageDialog::closeEvent(QCloseEvent* event) { event->ignore(); }

void MessageDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  raiseLater();
}

void MessageDialog::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  raiseLater();
}

// Another window may have pushed in front meanwhile.
void MessageDialog::raiseLater() {
  QTimer::singleShot(1000, this, [this] {
    if (!isVisible()) return;
    raise();
    activateWindow();
  });
}

}  // namespace tavu::speech_server
