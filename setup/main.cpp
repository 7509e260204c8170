// setup: installs the system from the installation medium it lies on.
#include <QApplication>
#include <cstdio>

#include "setup/InstallFolders.h"
#include "setup/SetupDialog.h"
#include "setup/SetupLog.h"

namespace {

bool hasDisplay() {
  return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
  if (!hasDisplay()) {
    std::fputs("setup: there is no display to show the installation on\n", stderr);
    return 1;
  }
  QApplication application(argc, argv);
  tavu::setup::SetupLog log;
  tavu::setup::SetupDialog dialog(tavu::setup::InstallFolders::ofThisProcess(), log);
  // A run that cannot show the licence installs nothing: not a success.
  if (!dialog.loadLicense()) return 1;
  return dialog.exec();
}
