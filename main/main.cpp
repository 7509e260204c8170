// TavuViewerMain, the main program: started by the launcher with the
// launcher's own arguments, the first of which names a file to open.
#include <QApplication>
#include <QFile>
#include <cstdlib>

#include "main/Main.h"

int main(int argc, char** argv) {
  // The arguments are the program's alone: Qt sees none of them, so a file
  // name never passes for one of its options.
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments.append(QFile::decodeName(argv[i]));
  // The frame's class and the touch pad's screen pixels need X11 (XWayland
  // on a Wayland desktop); the widgets are shown to assistive technology.
  static char platformOption[] = "-platform", xcb[] = "xcb";
  static char* qtArguments[] = {argv[0], platformOption, xcb, nullptr};
  int qtArgumentCount = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ? 3 : 1;
  qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
  QApplication application(qtArgumentCount, qtArguments);
  // The frame hides when closed; the program ends once the exit is done.
  QApplication::setQuitOnLastWindowClosed(false);
  try {
    tavu::Main main(arguments, tavu::Main::installationFolder());
    return QApplication::exec();
  } catch (const tavu::Main::LibraryNotLoaded&) {
    return EXIT_FAILURE;
  }
}
