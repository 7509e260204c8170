#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "barcode/BarcodeData.h"
#include "dialogs/SDialog.h"
#include "document/FileItem.h"

namespace tavu {

class BarcodeManager;
class ParameterStringArray;
class SButton;
class SChoice;

// Opens a printed page by its index: a speaking choice of the indexes of
// a library, a choice of the recent libraries, "..." for another library
// file, OK and Cancel. The library chosen here reaches the main window
// only through OK.
class Dlg_OpenFromIndex : public SDialog {
 public:
  static constexpr int ACTION_CANCEL = 0, ACTION_OK = 1;

  // Sorts the library's records by index. recentFiles is the list of the
  // libraries; "..." adds the ones it opens. Relative entries lie in
  // userFolder.
  Dlg_OpenFromIndex(QWidget* frame, std::shared_ptr<BarcodeManager> manager, ParameterStringArray& recentFiles,
                    const QString& userFolder);

  // Shows the dialog modally; ACTION_OK when a record was found.
  int edit();
  const std::shared_ptr<BarcodeManager>& getBarcodeManager() const { return barcodeManager; }
  const std::optional<BarcodeData>& getBarcodeData() const { return selectedData; }
  int getResult() const { return result; }
  SChoice* getIndexChoice() const { return choiceIndex; }
  SChoice* getLibraryChoice() const { return choiceLibrary; }
  SButton* getSelectLibraryButton() const { return selectLibrary; }

  void onOK();
  void onCancel();
  // The "..." button.
  void onSelectLibrary();
  // The library of that entry of the library choice.
  void libraryChosen(int position);

 protected:
  void reject() override { onCancel(); }

 private:
  void initLibraryNames();
  void initLibraries();
  void initIndex();
  QWidget* makeButtons();
  bool isCurrentLibrary(const QString& path) const;
  void useLibrary(const QString& path);

  std::shared_ptr<BarcodeManager> barcodeManager;
  ParameterStringArray& recentFiles;
  QString userFolder;
  SChoice* choiceIndex;
  SChoice* choiceLibrary;
  SButton* selectLibrary;
  std::vector<int> data;
  std::vector<FileItem> libraries;
  QStringList libraryNames;
  int selectedLibraryIndex = 0;
  std::optional<BarcodeData> selectedData;
  int result = ACTION_CANCEL;
};

}  // namespace tavu
