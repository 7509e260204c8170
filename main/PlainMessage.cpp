#include "main/PlainMessage.h"

#include <QGuiApplication>
#include <QMessageBox>

#include "main/Main.h"
#include "platform/LogFile.h"
#include "util/StandardStreams.h"

namespace tavu {

namespace {

bool hasDisplay() {
  const QString platform = QGuiApplication::platformName();
  return !platform.isEmpty() && platform != u"offscreen" && platform != u"minimal";
}

}  // namespace

void showPlainMessage(QWidget* owner, const QString& text) {
  out().println("message: " + text);
  if (!hasDisplay()) {
    platform::appendLogLine(Main::LOG_FILE_NAME.toStdString(), text.toStdString());
    return;
  }
  QMessageBox box(QMessageBox::NoIcon, Main::APP_TITLE, text, QMessageBox::Ok, owner);
  box.exec();
}

}  // namespace tavu
