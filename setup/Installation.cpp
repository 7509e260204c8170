#include "setup/Installation.h"

#include <sys/utsname.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <cerrno>
#include <utility>

#include "setup/DesktopEntries.h"
#include "setup/FileCopier.h"
#include "setup/InstallationView.h"
#include "setup/MimeDefaults.h"
#include "setup/SetupProcess.h"
#include "util/WholeFile.h"

namespace tavu::setup {

namespace {

const QString NO_FOLDER_TEXT = QStringLiteral(
    "The installation folder cannot be formed: neither XDG_DATA_HOME nor HOME names a folder.\n"
    "Nothing has been installed.");
const QString SPEECH_FAILED_TEXT = QStringLiteral("failed to install speech support");
const QString FINISHED_TEXT =
    QStringLiteral("TAVU Viewer Installation has finished.\n---\nInstallation program will be closed now.");

// The speech packages' helpers of the medium, in the order they run.
const QStringList SPEECH_HELPERS = {QStringLiteral("extra/SpeechLibrarySetup"),
                                    QStringLiteral("extra/SpeechDataSetup")};

QString failuresText(int failures, const QString& logPath) {
  return QStringLiteral(
             "%1 part(s) of the installation could not be copied or registered.\n"
             "The log %2 names them.")
      .arg(failures)
      .arg(logPath);
}

// The environment of this process with XDG_CONFIG_HOME set to folder.
std::vector<std::string> environmentWithConfigHome(const QString& folder) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder);
  std::vector<std::string> entries;
  for (const QString& entry : environment.toStringList()) entries.push_back(QFile::encodeName(entry).toStdString());
  return entries;
}

}  // namespace

Installation::Installation(InstallFolders folders, InstallationView& view, SetupLog& log)
    : folders_(std::move(folders)), view_(view), log_(log) {}

void Installation::run() {
  prepare();
  if (folders_.viewerDir.isEmpty()) {
    log_.write(QStringLiteral("unable to form the installation folder; nothing installed\n"));
    view_.showMessage(NO_FOLDER_TEXT);
    view_.finish(1);
    return;
  }
  view_.setProgress(QStringLiteral("Installing Program Files"));
  installProgram();
  view_.setProgress(QStringLiteral("Installing Speech Support"));
  installSpeech();
  view_.setProgress(QStringLiteral("Registering Tile Types"));
  registerFileTypes();
  view_.setProgress(QStringLiteral("Installation finished"));
  finishInstallation();
}

void Installation::prepare() {
  log_.restart();
  log_.write(QStringLiteral("+++++++++BEGIN NORVANE TAVU Viewer INSTALLATION++++++++++++\n"));
  const QDateTime now = QDateTime::currentDateTimeUtc();
  log_.write(QString::asprintf("(%d/%d/%d  %d:%d)\n", now.date().year(), now.date().month(), now.date().day(),
                               now.time().hour(), now.time().minute()));
  utsname system{};
  if (uname(&system) == 0)
    log_.write(QStringLiteral("Linux version %1\n").arg(QString::fromLocal8Bit(system.release)));
  else
    log_.writeFailure(QStringLiteral("uname() failed. Reason: "), errno);
  log_.write(QStringLiteral("WorkingDir: %1\n").arg(folders_.workingDir));
  if (folders_.baseDir.isEmpty()) log_.write(QStringLiteral("unable to obtain location of Program Files folder\n"));
  log_.write(QStringLiteral("ProgramFilesDir: %1\n").arg(folders_.baseDir));
  log_.write(QStringLiteral("%1\n").arg(folders_.makerDir));
  log_.write(QStringLiteral("SVGViewerDir: %1\n").arg(folders_.viewerDir));
  log_.write(QStringLiteral("SystemDir: /usr/bin\n"));
  log_.write(QStringLiteral("StartMenuProgramsDir: %1\n").arg(folders_.applicationsDir));
  if (!folders_.root.isEmpty()) log_.write(QStringLiteral("written below: %1\n").arg(folders_.root));
}

void Installation::installProgram() {
  log_.write(QStringLiteral("installProgram()\n"));
  const QString destination = folders_.written(folders_.viewerDir);
  QDir().mkpath(destination);
  FileCopier copier(log_);
  copier.copyFiles(folders_.workingDir + QStringLiteral("/program"), destination);
  failures_ += copier.failures();
  installShortcuts();
}

void Installation::installShortcuts() {
  const QString& viewerDir = folders_.viewerDir;
  QStringList entries;
  for (const Shortcut& shortcut : {viewerShortcut(viewerDir), calibrationShortcut(viewerDir)}) {
    log_.write(QStringLiteral("CreateLink(%1,\n %2,\n %3,\n %4)\n")
                   .arg(shortcut.target, folders_.applicationsDir + "/" + shortcut.desktopId, shortcut.description,
                        shortcut.workingFolder));
    if (createLink(folders_.applicationsDir, shortcut.desktopId, desktopEntryText(shortcut)))
      entries.append(shortcut.desktopId);
  }
  if (entries.isEmpty()) return;
  writeMenuFile(folders_.directoriesDir, submenuDirectoryFileName(), submenuDirectoryText());
  writeMenuFile(folders_.menusDir, mergedMenuFileName(), mergedMenuText(entries));
}

bool Installation::createLink(const QString& folder, const QString& desktopId, const QString& text) {
  if (writeMenuFile(folder, desktopId, text)) return true;
  log_.write(QStringLiteral("Failed to create link %1\n").arg(desktopId));
  return false;
}

// Writes a file of the menu into folder; a folder that cannot be formed is
// skipped, one that cannot be created or written counts as a failure.
bool Installation::writeMenuFile(const QString& folder, const QString& fileName, const QString& text) {
  if (folder.isEmpty()) {
    log_.write(QStringLiteral("no folder for %1: skipped\n").arg(fileName));
    return false;
  }
  const QString written = folders_.written(folder);
  if (!log_.exists(written)) {
    log_.write(QStringLiteral("mkdir(%1)\n").arg(written));
    if (!QDir().mkpath(written)) {
      log_.write(QStringLiteral("Failed to create shortcut dir %1\n").arg(written));
      ++failures_;
      return false;
    }
  }
  QString error;
  if (!writeWholeFile(written + "/" + fileName, text.toUtf8(), &error)) {
    log_.write(QStringLiteral("unable to write %1: %2\n").arg(written + "/" + fileName, error));
    ++failures_;
    return false;
  }
  return true;
}

void Installation::installSpeech() {
  log_.write(QStringLiteral("installSpeech()\n"));
  bool installed = true;
  for (const QString& helper : SPEECH_HELPERS)
    if (execProcess(log_, folders_.workingDir + "/" + helper) != 0) installed = false;
  if (!installed) view_.showMessage(SPEECH_FAILED_TEXT);
}

// The viewer becomes the default handler of the SVG types; no other
// program's association is touched.
void Installation::registerFileTypes() {
  log_.write(QStringLiteral("registerFileTypes()\n"));
  const QString& configDir = folders_.mimeConfigDir;
  if (configDir.isEmpty()) {
    log_.write(QStringLiteral("no folder for mimeapps.list: file types not registered\n"));
    ++failures_;
    return;
  }
  const QString writtenConfig = folders_.written(configDir);
  const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (!xdgMime.isEmpty()) {
    const std::vector<std::string> environment = environmentWithConfigHome(writtenConfig);
    if (execProcess(log_, xdgMime, QStringList{"default", viewerDesktopId()} + viewerMimeTypes(), &environment) != 0)
      ++failures_;
  } else {
    const QString list = writtenConfig + QStringLiteral("/mimeapps.list");
    log_.write(QStringLiteral("xdg-mime not found; editing %1\n").arg(list));
    QFile existing(list);
    const bool opened = existing.exists() && existing.open(QIODevice::ReadOnly);
    const bool readable = opened || !existing.exists();
    QString error = existing.errorString();
    const QString text = withDefaultHandler(QString::fromUtf8(opened ? existing.readAll() : QByteArray()),
                                            viewerMimeTypes(), viewerDesktopId());
    if (!readable || !QDir().mkpath(writtenConfig) || !writeWholeFile(list, text.toUtf8(), &error)) {
      log_.write(QStringLiteral("unable to update %1: %2\n").arg(list, error));
      ++failures_;
    }
  }
  const QString updateDatabase = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
  if (!updateDatabase.isEmpty() && !folders_.applicationsDir.isEmpty() &&
      execProcess(log_, updateDatabase, {folders_.written(folders_.applicationsDir)}) != 0)
    ++failures_;
}

void Installation::finishInstallation() {
  if (failures_ > 0) view_.showMessage(failuresText(failures_, log_.path()));
  view_.showMessage(FINISHED_TEXT);
  view_.enableStart();
  const QUrl page = QUrl::fromLocalFile(folders_.written(folders_.instructionsFile()));
  log_.write(QStringLiteral("launching instructions:%1:\n").arg(page.toString()));
  if (!view_.openPage(page)) log_.write(QStringLiteral("no URL handler took %1\n").arg(page.toString()));
  view_.finish(0);
}

}  // namespace tavu::setup
