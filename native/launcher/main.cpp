// TavuViewer, the program the user starts: it starts the speech server and
// the main program beside it and shows a splash picture meanwhile.
#include <QApplication>
#include <QByteArray>
#include <memory>
#include <string>
#include <vector>

#include "native/launcher/Launcher.h"
#include "native/launcher/MainFrameFinder.h"
#include "platform/Folders.h"

namespace {

// The splash and the frame lookup need X11; without a platform of its own
// choosing the launcher takes xcb (XWayland on a Wayland desktop).
bool wantsX11() {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  return platform.isEmpty() || platform == "xcb";
}

}  // namespace

int main(int argc, char** argv) {
  // The arguments go to the main program byte for byte: Qt sees none of
  // them, so it can neither take options out nor re-encode names. They
  // travel as a list, not as one command line, so there is no line length
  // to keep to; arguments beyond the system's own limit make the start fail,
  // which is logged like any other start failure.
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  static char platformOption[] = "-platform", xcb[] = "xcb";
  static char* qtArguments[] = {argv[0], platformOption, xcb, nullptr};
  int qtArgumentCount = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ? 3 : 1;

  tavu::launcher::MainFrameFinder finder;
  const bool withDisplay = finder.connected() || !wantsX11();
  std::unique_ptr<QCoreApplication> application;
  if (withDisplay) {
    application = std::make_unique<QApplication>(qtArgumentCount, qtArguments);
    QApplication::setQuitOnLastWindowClosed(false);
  } else {
    application = std::make_unique<QCoreApplication>(qtArgumentCount, qtArguments);
  }

  tavu::launcher::Launcher launcher(tavu::platform::executableFolder(), finder, withDisplay);
  launcher.start(arguments);
  application->exec();
  return 0;
}
