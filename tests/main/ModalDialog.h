#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

namespace tavu::test {

// Acts on the next modal dialog of that kind once it runs: the code that
// opens it waits in the dialog's own loop meanwhile.
template <typename Dialog>
void whenOpen(std::function<void(Dialog&)> act) {
  auto* poll = new QTimer;
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [poll, act] {
    auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    act(*dialog);
  });
  poll->start();
}

}  // namespace tavu::test
