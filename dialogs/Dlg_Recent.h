#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "dialogs/SDialog.h"
#include "document/FileItem.h"

namespace tavu {

class ParameterStringArray;
class SList;

// The recent libraries as a speaking list, sorted by name, from which the
// user picks one or deletes entries. Only OK changes the list setting: it
// keeps the stored order without the deleted entries.
class Dlg_Recent : public SDialog {
 public:
  // selected, when given, is preselected (compared ignoring case).
  Dlg_Recent(QWidget* frame, ParameterStringArray& files, const std::optional<QString>& selected);

  // Shows the dialog modally; true after OK.
  bool edit();
  // The entry chosen by OK; none without a selection.
  const std::optional<QString>& getSelectedFile() const { return selectedFile; }
  bool getResult() const { return result; }
  SList* getList() const { return list; }

  void onOK();
  void cancel();
  void deleteSelectedItem();
  void selectItem(const QString& path);

 protected:
  void reject() override { cancel(); }
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void showItems();
  QWidget* makeButtons();
  int selectedRow() const;

  ParameterStringArray& files;
  // What OK stores: the setting's entries in their order, less the deleted.
  QStringList keptEntries;
  std::vector<FileItem> fileElements;
  SList* list;
  std::optional<QString> selectedFile;
  bool result = false;
};

}  // namespace tavu
