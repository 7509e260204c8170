#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QVector>

#include "dialogs/SDialog.h"
#include "util/Comparator.h"

class QKeyEvent;

namespace tavu {

class SList;
class STextField;

// The program's own file chooser, for a user who works by keyboard and
// speech: one list of the current folder ("..", the folders with a trailing
// "/", then the files that pass the filter) walked with the arrows, searched
// by typing the first letters of a name, left with Backspace and entered
// with Enter; a field of the current folder and one of the chosen name.
// Hidden, not released, by OK and Cancel: a second show starts in the
// folder last listed.
class Dlg_FileSpeaking : public SDialog {
 public:
  // Folders before files; within each, paths ignoring case.
  class FileComparator : public Comparator<QFileInfo> {
   public:
    int compare(const QFileInfo& a, const QFileInfo& b) const override;
  };

  // Letters typed further apart than this start a new search.
  static constexpr qint64 keyDelay = 1000;

  // path: a folder to list, or a file whose folder is listed.
  Dlg_FileSpeaking(const QString& path, QWidget* frame);

  // Show modally; true when a file was accepted. The owner is the
  // constructor's frame.
  bool showOpenDialog(QWidget* parent);
  bool showSaveDialog(QWidget* parent);
  // Extensions in lower case with their dot; none lists every file.
  void setFilters(const QStringList& extensions) { filters = extensions; }
  QString getDirectory() const { return currentDirectory; }
  QString getFile() const;
  bool getResult() const { return result; }

  void rescanDirectory();
  void goUp();
  // OK, Enter and a double click: enters the folder or accepts the file
  // named by the file field, else by the selected entry.
  void execSelection();
  // A letter or digit typed at the event time (milliseconds).
  void keyTyped(QChar character, qint64 time);
  void doSearch(QChar character);
  void stopSearch() { currentString.clear(); }
  bool checkFilter(const QString& name) const;
  // Cancel, Escape and the close box: no file.
  void reject() override;

  SList& getList() const { return *list; }
  STextField& getFileField() const { return *fileField; }
  STextField& getDirField() const { return *dirField; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool show(const QString& titleKey, const QString& announcementKey);
  void buildContent();
  void selectionChanged();
  bool listKeyPressed(const QKeyEvent& event);
  void enterFolder(const QString& name);
  void acceptFile(const QString& name);
  void select(int position);

  SList* list = nullptr;
  STextField* dirField = nullptr;
  STextField* fileField = nullptr;
  QDir fpath;
  QString currentDirectory;
  QString currentFile;
  QVector<int> fileStack;
  QStringList data;
  QStringList filters;
  QString currentString;
  qint64 lastKeyTime = 0;
  bool result = false;
};

}  // namespace tavu
