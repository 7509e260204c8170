#include "native/zlt_speech_srv/QtServerHost.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QMessageBox>
#include <atomic>
#include <cstdio>
#include <memory>

#include "native/zlt_speech_srv/MessageDialog.h"
#include "native/zlt_speech_srv/ProcessRestart.h"
#include "platform/MessageWindow.h"

namespace tavu::speech_server {

RestartChoice QtServerHost::askRestart(const std::string& message) {
  if (!canShowDialog()) {
    std::fprintf(stderr, "Norvane Speech Server: %s\n", message.c_str());
    return RestartChoice::CLOSE_WITHOUT_RESTART;
  }
  return static_cast<RestartChoice>(
      runModal([message] { return MessageDialog(QString::fromStdString(message)).exec(); }));
}

void QtServerHost::showInformation(const std::string& title, const std::string& text) {
  if (!canShowDialog()) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    return;
  }
  runModal([title, text] {
    QMessageBox box(QMessageBox::Information, QString::fromStdString(title), QString::fromStdString(text),
                    QMessageBox::Ok);
    return box.exec();
  });
}

// One dialog at a time: requests that come while it is open are answered
// as without a display, so they cannot nest serving loops without end.
bool QtServerHost::canShowDialog() const { return hasDisplay_ && !dialogOpen_; }

int QtServerHost::runModal(std::function<int()> dialog) {
  // A window on its way out shows nothing more; its end closes what is open.
  if (window_->isDestroyed()) return 0;
  struct Outcome {
    std::atomic<bool> done{false};
    std::atomic<int> result{0};
  };
  // Shared: the window may be destroyed while the dialog is still open.
  const auto outcome = std::make_shared<Outcome>();
  platform::MessageWindow* window = window_;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [outcome, window, dialog = std::move(dialog)] {
        outcome->result = dialog();
        outcome->done = true;
        window->wake();
      },
      Qt::QueuedConnection);
  dialogOpen_ = true;
  window->serveUntil([&] { return outcome->done.load(); });
  dialogOpen_ = false;
  return outcome->result;
}

void QtServerHost::restart() { ProcessRestart::restart(); }

void QtServerHost::exitProcess(int status) {
  std::fflush(nullptr);
  _exit(status & 0xFF);
}

void QtServerHost::destroyWindow() { window_->destroy(); }

}  // namespace tavu::speech_server
