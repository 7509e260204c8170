// Stands in for the main program in the launcher's tests, steered by its
// environment (its arguments are what the tests look at):
//   TAVU_FAKE_RECORD        file to write "<pid>\0<working folder>\0<arg>\0..." into
//   TAVU_FAKE_SNAPSHOT      file to copy, as it is at the start, to the
//                           record's name + ".snapshot"
//   TAVU_FAKE_WINDOW_CLASS  show a window with this X11 class
//   TAVU_FAKE_WINDOW_HIDDEN create that window but never map it
//   TAVU_FAKE_SHOW_WHEN     show that window only once this file exists
//   TAVU_FAKE_LIFETIME_MS   exit after this long (else run until killed)
//   TAVU_FAKE_EXIT_CODE     the exit code
#include <unistd.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <memory>

namespace {

int environmentNumber(const char* name) { return qEnvironmentVariableIntValue(name); }

void record(int argc, char** argv) {
  const QString path = qEnvironmentVariable("TAVU_FAKE_RECORD");
  if (path.isEmpty()) return;
  if (const QString snapshot = qEnvironmentVariable("TAVU_FAKE_SNAPSHOT"); !snapshot.isEmpty())
    QFile::copy(snapshot, path + ".snapshot");
  QByteArray text = QByteArray::number(getpid()) + '\0' + QDir::currentPath().toLocal8Bit() + '\0';
  for (int i = 1; i < argc; ++i) text += QByteArray(argv[i]) + '\0';
  // Written whole under another name, so a reader never sees half of it.
  QFile file(path + ".part");
  if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size()) {
    file.close();
    std::rename(QFile::encodeName(path + ".part").constData(), QFile::encodeName(path).constData());
  }
}

// WM_CLASS holds the instance and the class name.
void setWindowClass(QWidget& window, const QByteArray& windowClass) {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  const QByteArray names = QByteArray("TavuViewerMain") + '\0' + windowClass + '\0';
  xcb_change_property(x11->connection(), XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                      XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, static_cast<uint32_t>(names.size()),
                      names.constData());
  xcb_flush(x11->connection());
}

void showWhenTold(QWidget& window) {
  const QString trigger = qEnvironmentVariable("TAVU_FAKE_SHOW_WHEN");
  if (trigger.isEmpty()) {
    window.show();
    return;
  }
  auto* poll = new QTimer(&window);
  QObject::connect(poll, &QTimer::timeout, &window, [poll, trigger, &window] {
    if (!QFile::exists(trigger)) return;
    poll->stop();
    window.show();
  });
  poll->start(50);
}

}  // namespace

int main(int argc, char** argv) {
  record(argc, argv);
  // Qt sees none of the recorded arguments, or it would act on options.
  int qtArgumentCount = 1;
  const QByteArray windowClass = qgetenv("TAVU_FAKE_WINDOW_CLASS");
  std::unique_ptr<QCoreApplication> application;
  std::unique_ptr<QWidget> window;
  if (windowClass.isEmpty()) {
    application = std::make_unique<QCoreApplication>(qtArgumentCount, argv);
  } else {
    application = std::make_unique<QApplication>(qtArgumentCount, argv);
    window = std::make_unique<QWidget>();
    window->setWindowTitle("Fake main frame");
    window->resize(300, 200);
    setWindowClass(*window, windowClass);
    if (!qEnvironmentVariableIsSet("TAVU_FAKE_WINDOW_HIDDEN")) showWhenTold(*window);
  }
  if (qEnvironmentVariableIsSet("TAVU_FAKE_LIFETIME_MS"))
    QTimer::singleShot(environmentNumber("TAVU_FAKE_LIFETIME_MS"),
                       [] { QCoreApplication::exit(environmentNumber("TAVU_FAKE_EXIT_CODE")); });
  return application->exec();
}
