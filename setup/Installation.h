#pragma once

#include <QString>

#include "setup/InstallFolders.h"
#include "setup/SetupLog.h"

namespace tavu::setup {

class InstallationView;

// The installation's steps, run on a thread of their own: the program
// files, the menu entries, the speech packages, the SVG file types, then
// the finish message and the first set-up page.
class Installation {
 public:
  Installation(InstallFolders folders, InstallationView& view, SetupLog& log);

  void run();

 private:
  void prepare();
  void installProgram();
  void installShortcuts();
  bool createLink(const QString& folder, const QString& desktopId, const QString& text);
  bool writeMenuFile(const QString& folder, const QString& fileName, const QString& text);
  void installSpeech();
  void registerFileTypes();
  void finishInstallation();

  InstallFolders folders_;
  InstallationView& view_;
  SetupLog& log_;
  int failures_ = 0;
};

}  // namespace tavu::setup
