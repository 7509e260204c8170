#include "print/QtPrintDialog.h"

#include <QApplication>
#include <QPrintDialog>
#include <QThread>
#include <stdexcept>

namespace tavu {

QtPrintDialog::QtPrintDialog(std::function<QWidget*()> owner) : owner_(std::move(owner)) {}

bool QtPrintDialog::show(QPrinter& printer) {
  QCoreApplication* application = QCoreApplication::instance();
  if (!qobject_cast<QApplication*>(application))
    throw std::runtime_error("the print dialog needs the program's windows, and there are none");
  if (QThread::currentThread() == application->thread()) return showHere(printer);
  bool accepted = false;
  QMetaObject::invokeMethod(
      application, [&] { accepted = showHere(printer); }, Qt::BlockingQueuedConnection);
  return accepted;
}

bool QtPrintDialog::showHere(QPrinter& printer) {
  QPrintDialog dialog(&printer, owner_ ? owner_() : nullptr);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace tavu
