#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

class QFileDialog;
class QWidget;

namespace tavu {

class Dlg_FileSpeaking;

// Every open and save question of the program, asked in the program-wide
// mode: the program's own speaking chooser, the file dialog as the desktop
// offers it, or Qt's own file chooser with an extension filter. One object
// per question: built with a start path (a folder or a file), shown, then
// read back.
class Dlg_File {
 public:
  class MyFilter;

  static constexpr int MODE_OWN = 1, MODE_WINDOWS = 2, MODE_CHOOSER = 3;

  static void setUIMode(int mode);
  static int getUIMode();
  // The mode of a FileDialogMode choice: "Windows", "Qt", "TAVU".
  static int modeOfChoice(int choiceIndex);

  Dlg_File(const QString& path, QWidget* frame);
  ~Dlg_File();
  Dlg_File(const Dlg_File&) = delete;
  Dlg_File& operator=(const Dlg_File&) = delete;

  // Extensions in lower case with their dot; the desktop's dialog lists
  // every file anyway.
  void setFilters(const QStringList& extensions);
  // The same, and the desktop's dialog lists only those files too.
  void setFiltersInEveryMode(const QStringList& extensions);
  // True when the user chose a file. The own chooser shows its own title.
  bool showOpenDialog(QWidget* frame, const QString& title);
  bool showOpenDialog(QWidget* frame);
  bool showSaveDialog(QWidget* frame);
  // The folder and the name of the chosen file; join them with
  // QDir(folder).filePath(name).
  QString getDirectory() const;
  QString getFile() const;

 private:
  enum class Purpose { OPEN, SAVE };

  Dlg_FileSpeaking& ownChooser();
  bool show(QWidget* frame, const QString& title, Purpose purpose);
  bool showDesktopDialog(QWidget* frame, const QString& title, Purpose purpose);
  bool showChooser(QWidget* frame, const QString& title, Purpose purpose);
  bool runFileDialog(Purpose purpose);

  static int UIMode;

  QString path;
  QWidget* owner;
  std::unique_ptr<Dlg_FileSpeaking> dlgOwn;
  std::unique_ptr<MyFilter> fileFilter;
  // The last dialog shown, read after it closed.
  std::unique_ptr<QFileDialog> fileDialog;
  QString chosenFolder, chosenName;
  // The name filter of the desktop's dialog; none lists every file.
  QString desktopNameFilter;
};

}  // namespace tavu
