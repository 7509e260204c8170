#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace tavu::setup {

// Where an installation goes. Every folder is the one the installed system
// sees; what is written goes to written(folder), below the test seam's root
// (TAVU_SETUP_ROOT) as a DESTDIR would put it. A folder that cannot be
// formed is empty.
struct InstallFolders {
  QString root;             // prefix of every written path, "" normally
  QString workingDir;       // the medium: the folder of the setup program
  QString baseDir;          // /opt, or the user's data folder
  QString makerDir;         // <base>/Norvane
  QString viewerDir;        // <maker>/TavuViewer_1.0
  QString applicationsDir;  // the desktop entries
  QString directoriesDir;   // the submenu's .directory file
  QString menusDir;         // the merged .menu file
  QString mimeConfigDir;    // the folder of mimeapps.list

  // The folders for the system administrator (asRoot) or for the user of
  // environment, with the medium at workingDir.
  static InstallFolders form(const QProcessEnvironment& environment, bool asRoot, const QString& workingDir);
  // The folders of this process.
  static InstallFolders ofThisProcess();

  QString written(const QString& path) const { return root + path; }
  QString licenseFile() const;
  QString instructionsFile() const;
};

}  // namespace tavu::setup
