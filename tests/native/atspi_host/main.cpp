// A host program for the speech library's accessibility hooks: a frame
// with a text field, and on request one of Qt's stock dialogs or a dialog
// marked as the main program's speaking dialogs mark theirs.
//
//   tavu_atspi_test_host SPEAK_PRINT_DIALOG [CLASS TITLE]
//
// Starts the hooks as the main program does, or, given CLASS and TITLE,
// on the line "hooks": on a thread of its own that looks the main window up
// by that X11 class and title ("-" for none). Its frame's class is
// "TavuHooksHost", its title "Hooks host".
//
// Prints "frame <window id>" once shown, "dialog <window id>" for each
// dialog it opens, "field focused" once the field has the focus and
// "text: <field text>" at each change of the frame's field. Lines on standard input: "print", "file",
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
#include <optional>
#include <thread>
#include <unistd.h>

#include <glib.h>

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

// The hooks on a thread that runs a GLib loop of its own, started by class
// and title of the main window rather than by its handle.
class HooksByName {
 public:
  HooksByName(QByteArray className, QByteArray title)
      : className_(std::move(className)), title_(std::move(title)), context_(g_main_context_new()),
        loop_(g_main_loop_new(context_, FALSE)) {}
  ~HooksByName() {
    stop();
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
  }

  void start() {
    if (thread_.joinable()) return;
    setAccessiblity(1);
    thread_ = std::thread([this] { run(); });
  }
  // The hooks' removal is queued on the thread's context: it is carried
  // out before the thread ends.
  void stop() {
    if (!thread_.joinable()) return;
    StopMSAA();
    g_main_loop_quit(loop_);
    thread_.join();
  }

 private:
  static const char* given(const QByteArray& text) { return text == "-" ? nullptr : text.constData(); }
  void run() {
    g_main_context_push_thread_default(context_);
    StartMSAAByName(given(className_), given(title_), SpeakMSAA);
    g_main_loop_run(loop_);
    while (g_main_context_pending(context_)) g_main_context_iteration(context_, FALSE);
    g_main_context_pop_thread_default(context_);
  }

  const QByteArray className_;
  const QByteArray title_;
  GMainContext* context_;
  GMainLoop* loop_;
  std::thread thread_;
};

void open(QDialog* dialog) {
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->open();
  report("dialog " + QString::number(dialog->winId()));
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
  QApplication::setApplicationName(QStringLiteral("TavuHooksHost"));
  QApplication application(argc, argv);
  const bool speakPrintDialog = argc > 1 && QByteArray(argv[1]) == "1";
  std::optional<HooksByName> hooksByName;
  if (argc > 3) hooksByName.emplace(argv[2], argv[3]);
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
  if (!hooksByName) Engine_nStartMSAA(static_cast<uint64_t>(frame.winId()));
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
      report("field focused");
    } else if (command == "hooks" && hooksByName) {
      hooksByName->start();
    } else if (command == "quit" || lines.atEnd()) {
      if (hooksByName)
        hooksByName->stop();
      else
        Engine_nStopMSAA();
      QApplication::quit();
    }
  });
  return QApplication::exec();
}
