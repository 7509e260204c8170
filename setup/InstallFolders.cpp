#include "setup/InstallFolders.h"

#include <unistd.h>

#include "platform/Folders.h"

namespace tavu::setup {

namespace {

// An absolute folder without its trailing slashes; "" for any other text.
QString absoluteFolder(QString path) {
  if (!path.startsWith(u'/')) return {};
  while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
  return path;
}

// An XDG base folder: the variable when it names an absolute folder, else
// the fallback under the home folder, else "" (never a folder under "/").
QString xdgFolder(const QProcessEnvironment& environment, const QString& variable, const QString& underHome) {
  const QString folder = absoluteFolder(environment.value(variable));
  if (!folder.isEmpty()) return folder;
  const QString home = absoluteFolder(environment.value(QStringLiteral("HOME")));
  return home.isEmpty() || home == "/" ? QString() : home + underHome;
}

QString below(const QString& folder, const QString& name) { return folder.isEmpty() ? QString() : folder + name; }

}  // namespace

InstallFolders InstallFolders::form(const QProcessEnvironment& environment, bool asRoot, const QString& workingDir) {
  InstallFolders folders;
  const QString root = absoluteFolder(environment.value(QStringLiteral("TAVU_SETUP_ROOT")));
  folders.root = root == "/" ? QString() : root;
  folders.workingDir = absoluteFolder(workingDir);
  if (asRoot) {
    folders.baseDir = QStringLiteral("/opt");
    folders.applicationsDir = QStringLiteral("/usr/local/share/applications");
    folders.directoriesDir = QStringLiteral("/usr/local/share/desktop-directories");
    folders.menusDir = QStringLiteral("/etc/xdg/menus/applications-merged");
    folders.mimeConfigDir = QStringLiteral("/etc/xdg");
  } else {
    const QString data = xdgFolder(environment, QStringLiteral("XDG_DATA_HOME"), QStringLiteral("/.local/share"));
    const QString config = xdgFolder(environment, QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("/.config"));
    folders.baseDir = data;
    folders.applicationsDir = below(data, QStringLiteral("/applications"));
    folders.directoriesDir = below(data, QStringLiteral("/desktop-directories"));
    folders.menusDir = below(config, QStringLiteral("/menus/applications-merged"));
    folders.mimeConfigDir = config;
  }
  folders.makerDir = below(folders.baseDir, QStringLiteral("/Norvane"));
  folders.viewerDir = below(folders.makerDir, QStringLiteral("/TavuViewer_1.0"));
  return folders;
}

InstallFolders InstallFolders::ofThisProcess() {
  return form(QProcessEnvironment::systemEnvironment(), geteuid() == 0,
              QString::fromStdString(platform::executableFolder()));
}

QString InstallFolders::licenseFile() const {
  return workingDir + QStringLiteral("/program/doc/TavuViewerLicense/en_us/license.txt");
}

QString InstallFolders::instructionsFile() const {
  return viewerDir + QStringLiteral("/doc/InitialSetup/en_us/index.html");
}

}  // namespace tavu::setup
