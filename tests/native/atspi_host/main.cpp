// A host program for the speech library's accessibility hooks: a frame
// with a text field, and on request one of Qt's stock dialogs or a dialog
// marked as the main program's speaking dialogs mark theirs.
//
//   tavu_atspi_test_host SPEAK_PRINT_DIALOG
//
// Prints "frame <window id>" once shown, "dialog <window id>" for each
// dialog it opens and "text: <field text>" at each
// change of the frame's field. Lines on standard input: "print", "file",
// "message", "marked" open a dialog, "field" puts the focus into the frame's field,
// "quit" stops the hooks and ends.
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTextStream>
#include <QVBoxLayout>
#include <cstdio>
#include <unistd.h>

#include "native/zlt_speech/zlt_speech.h"
#include "native/zlt_speech_protocol/SpeakingDialogMark.h"

namespace {

void report(const QString& line) {
  std::printf("%s\n", line.toUtf8().constData());
  std::fflush(stdout);
}

QDialog* markedDialog(QWidget* owner) {
  auto* dialog = new QDialog(owner);
  dialog->setWindowTitle(QStringLiteral("Marked dialog"));
  dialog->setAccessibleDescription(QString::fromUtf8(tavu::speech_protocol::SPEAKING_DIALOG_DESCRIPTION));
  auto* layout = new QVBoxLayout(dialog);
  auto* field = new QLineEdit(dialog);
  field->setAccessibleName(QStringLiteral("Marked field"));
  layout->addWidget(field);
  layout->addWidget(new QPushButton(QStringLiteral("Marked button"), dialog));
  return dialog;
}

void open(QDialog* dialog) {
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->open();
  report("dialog " + QString::number(dialog->winId()));
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
  QApplication application(argc, argv);
  const bool speakPrintDialog = argc > 1 && QByteArray(argv[1]) == "1";
  QPrinter printer;

  QMainWindow frame;
  frame.setWindowTitle(QStringLiteral("Hooks host"));
  auto* field = new QLineEdit(&frame);
  field->setAccessibleName(QStringLiteral("Frame field"));
  frame.setCentralWidget(field);
  QObject::connect(field, &QLineEdit::textChanged, [](const QString& text) { report("text: " + text); });
  frame.resize(400, 100);
  frame.show();

  Engine_nInitialize();
  Engine_nSetSpeekPrintDialog(speakPrintDialog ? 1 : 0);
  Engine_nStartMSAA(static_cast<uint64_t>(frame.winId()));
  report("frame " + QString::number(frame.winId()));

  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QTextStream lines(stdin);
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    const QString command = lines.readLine().trimmed();
    if (command == "print") {
      open(new QPrintDialog(&printer, &frame));
    } else if (command == "file") {
      auto* dialog = new QFileDialog(&frame, QStringLiteral("Open"));
      dialog->setOption(QFileDialog::DontUseNativeDialog);
      open(dialog);
    } else if (command == "message") {
      open(new QMessageBox(QMessageBox::Information, QStringLiteral("Note"), QStringLiteral("Noted."),
                           QMessageBox::Ok, &frame));
    } else if (command == "marked") {
      open(markedDialog(&frame));
    } else if (command == "field") {
      field->setFocus();
    } else if (command == "quit" || lines.atEnd()) {
      Engine_nStopMSAA();
      QApplication::quit();
    }
  });
  return QApplication::exec();
}
